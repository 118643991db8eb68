/*
 * Plays a clip picked at random for a key, at a pitch picked at random, as long as the saved sound
 * switch is on. Start indexes the sounds list into soundClips, and PlaySound needs both: the clips
 * come from the map, the enable flag and pitches from the list. The switch itself lives in the
 * preferences, so it can be read and set without a manager in the scene.
 */
#include "game/sound/SoundManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace game {

engine::Event<bool>& SoundManager::OnSoundOn() {
    static engine::Event<bool> event;
    return event;
}

bool SoundManager::IsSoundOn() {
    // With nothing stored the sound is on; a stored value other than 1 counts as off.
    return engine::Engine::Get().GetPrefs().GetInt(SOUND_KEY, 1) == 1;
}

void SoundManager::SetIsSoundOn(bool value) {
    auto& prefs = engine::Engine::Get().GetPrefs();
    prefs.SetInt(SOUND_KEY, value ? 1 : 0);
    prefs.Save();
    // Raised after the preference is set, so a listener that asks IsSoundOn already gets the new
    // value.
    OnSoundOn().Raise(value);
    if (SoundManager* live = Instance()) live->SoundOnOff();
}

void SoundManager::Start() {
    for (const SoundWithKey& s : sounds) {
        if (soundClips.contains(s.key)) {
            engine::Log::Warning("key allready exist - " + s.key);
            continue;
        }
        soundClips.emplace(s.key, s.clips);
    }
}

void SoundManager::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Remap(remap, buttonClickSourceObject);
}

void SoundManager::PlaySound(engine::AudioSource* source, std::string_view key, const engine::Vec3& pos,
                             bool changePosition) {
    if (!IsSoundOn() || !source) return;
    auto clips = soundClips.find(key);
    if (clips == soundClips.end() || clips->second.empty()) return;
    // The first entry with the key is the one Start indexed, so with duplicate keys the flag,
    // pitches and clips still belong together.
    const SoundWithKey* first = nullptr;
    for (const SoundWithKey& s : sounds)
        if (s.key == key) {
            first = &s;
            break;
        }
    if (!first || !first->enable) return;
    // Moves the object that carries the source, not this manager.
    if (changePosition) source->Owner().SetPosition(pos);
    auto& random = engine::Engine::Get().GetRandom();
    const auto& list = clips->second;
    source->clip = list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
    source->pitch =
        first->pitches.empty()
            ? 1.0f
            : first->pitches[static_cast<std::size_t>(random.Range(0, static_cast<int>(first->pitches.size())))];
    source->Play();
}

void SoundManager::PlayButtonClick() {
    PlaySound(BtnClick(), "btnClick", engine::Vec3(0.0f), false);
}

void SoundManager::Click() {
    if (SoundManager* live = Instance()) live->PlayButtonClick();
}

engine::AudioSource* SoundManager::BtnClick() {
    // The handle is looked up again while it is empty, so a source that was not there at first can
    // still be found later.
    if (!btnClick) {
        if (engine::GameObject* o = GetScene().Find(buttonClickSourceObject))
            btnClick = o->GetComponent<engine::AudioSource>();
    }
    return btnClick.Get();
}

}  // namespace game
