/*
 * Keeps the host's settings in one function-local static and turns them into the configuration
 * that starts the kit. Attach stores the settings and must come before init, which reads them
 * back; Start does both in that order. Update just passes the frame time on.
 */
#include "game/publisher/PublisherKitApp.hpp"

#include "game/publisher/KitHost.hpp"
#include "game/publisher/PublisherKit.hpp"

namespace game {

namespace {
KitSettings& Settings() {
    static KitSettings settings;
    return settings;
}
}  // namespace

std::string PublisherKitApp::APP_KEY_ANDROID() {
    return Settings().appKeyAndroid;
}
std::string PublisherKitApp::APP_KEY_IOS() {
    return Settings().appKeyIos;
}
bool PublisherKitApp::notificationsEnabled() {
    return Settings().notificationsEnabled;
}
const KitSettings& PublisherKitApp::settings() {
    return Settings();
}

void PublisherKitApp::Start(const KitHost& host) {
    Attach(host);
    init();
}

void PublisherKitApp::Attach(const KitHost& host) {
    Settings() = host.settings;
    PublisherKit::attach(host);
}

void PublisherKitApp::Update(double dt) {
    PublisherKit::update(dt);
}

void PublisherKitApp::init() {
    PublisherKitConfig config;
    config.attributionApiKey = Settings().attributionApiKey;
#if defined(TUMBLE_PLATFORM_IOS)
    // The key is chosen when the program is built, so one build carries a single platform's
    // choice.
    config.appKey = APP_KEY_IOS();
#else
    config.appKey = APP_KEY_ANDROID();
#endif
    config.analyticsGameKey = Settings().analyticsGameKey;
    config.analyticsGameSecret = Settings().analyticsGameSecret;
    PublisherKit::init(config);
}

}  // namespace game
