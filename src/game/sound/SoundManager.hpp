#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/SceneSingleton.hpp"

namespace game {

// Plays short sound effects by key on the audio source the caller hands in, and owns
// the game-wide sound switch.
class SoundManager : public engine::Manager<SoundManager> {
public:
    static constexpr std::string_view TYPE_NAME = "SoundManager";
    static constexpr std::string_view SOUND_KEY = "soundOn";

    struct SoundWithKey {
        bool enable = true;
        std::string key;
        std::vector<engine::AudioClipPtr> clips;
        std::vector<float> pitches;  // empty: pitch 1
    };

    static engine::Event<bool>& OnSoundOn();

    std::vector<SoundWithKey> sounds;
    std::map<std::string, std::vector<engine::AudioClipPtr>, std::less<>> soundClips;
    // Where the button click plays; the scene sets the object that carries the source.
    engine::ObjectId buttonClickSourceObject;

    static bool IsSoundOn();
    static void SetIsSoundOn(bool value);

    void PlaySound(engine::AudioSource* source, std::string_view key, const engine::Vec3& pos, bool changePosition);
    void PlayButtonClick();
    // The button click on the scene's sound manager; nothing when the scene has none.
    static void Click();
    engine::AudioSource* BtnClick();
    void SoundOnOff() {}

protected:
    void Start() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::ComponentHandle<engine::AudioSource> btnClick;
};

}  // namespace game
