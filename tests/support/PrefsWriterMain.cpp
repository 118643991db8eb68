// Writes the settings store in a loop until it is killed: each frame sets three keys
// to the same counter, so a reopened store shows whether it holds a whole prefix.
#include <string>

#include "engine/platform/PlatformFileStore.hpp"
#include "engine/prefs/Prefs.hpp"

int main(int argc, char** argv) {
    engine::platform::UsePlatformFileStore();
    if (argc < 2) return 2;
    engine::Prefs prefs(argv[1]);
    for (int i = prefs.GetInt("n") + 1;; ++i) {
        prefs.SetInt("n", i);
        prefs.SetString("s", std::to_string(i));
        prefs.SetString("padding", std::string(static_cast<std::size_t>(i % 4000), 'x'));  // files of many sizes
        prefs.SetInt("n_copy", i);
        if (i % 5 == 0)
            prefs.Save();  // a flushed key
        else
            prefs.EndFrame();
    }
}
