// The tests' main: the tests reach files through the platform's store, as the game does.
#include <gmock/gmock.h>

#include "engine/platform/PlatformFileStore.hpp"

int main(int argc, char** argv) {
    engine::platform::UsePlatformFileStore();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
