/*
 * Shows the sponge's moves by turning the manager's own object, with the sponge root hanging from
 * it. Move and CantMove first shift that pivot to an edge through ResetTiles, then start a tween;
 * a finished roll triggers the animation, runs the pending paint and lets the board check for
 * completion. GenerateTiles has to place the sponge and create its markers before a roll can find
 * its state, and RemoveChar undoes this. speedMp links successive rolls, shortening both the roll
 * and the swipe delay.
 */
#include "game/sponge/CharacterManager.hpp"

#include <algorithm>

#include "engine/core/Haptics.hpp"
#include "game/board/Chunk.hpp"
#include "game/progress/UnlocksManager.hpp"
#include "game/progression/ChunkManager.hpp"
#include "game/progression/PresetManager.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/framework/GUIScreenManager.hpp"
#include "game/ui/popups/VibroController.hpp"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {

// Euler angles that tip the top of the sponge towards the direction of travel: Right by 90 degrees
// gives -90 about z, which carries +y over to +x.
Vec3 RollAngles(MoveDirection d, float degrees) {
    switch (d) {
        case MoveDirection::Right:
            return {0.0f, 0.0f, -degrees};
        case MoveDirection::Left:
            return {0.0f, 0.0f, degrees};
        case MoveDirection::Down:
            return {-degrees, 0.0f, 0.0f};
        case MoveDirection::Up:
            return {degrees, 0.0f, 0.0f};
    }
    return Vec3(0.0f);
}

// Half a cell along the roll direction on the board: +x right, +z away (up the screen).
Vec3 StepOf(MoveDirection d) {
    switch (d) {
        case MoveDirection::Right:
            return {0.5f, 0.0f, 0.0f};
        case MoveDirection::Left:
            return {-0.5f, 0.0f, 0.0f};
        case MoveDirection::Down:
            return {0.0f, 0.0f, -0.5f};
        case MoveDirection::Up:
            return {0.0f, 0.0f, 0.5f};
    }
    return Vec3(0.0f);
}

void VibroMove() {
    VibroController::Vibrate(engine::HapticPattern::LightImpact);
}

// The move sound plays on the screen manager's chest source.
void PlayMoveSound() {
    auto* sounds = SoundManager::Instance();
    auto* screens = GUIScreenManager::Instance();
    if (sounds && screens) sounds->PlaySound(screens->ChestSource(), "PtSponge", Vec3(0.0f), false);
}

void VibroCantMove() {
    VibroController::Vibrate(engine::HapticPattern::MediumImpact);
}

}  // namespace

void CharacterManager::Awake() {
    engine::Manager<CharacterManager>::Awake();
    currentSpongeIndex = 0;
    ResetJoints();
}

void CharacterManager::OnEnable() {
    // The handler captures this, so the token is kept and OnDisable ends the subscription with it.
    presetToken = PresetManager::OnPresetChanged().Subscribe([this](const PresetConfig& p) { OnPresetChanged(p); });
}

void CharacterManager::OnDisable() {
    PresetManager::OnPresetChanged().Unsubscribe(presetToken);
}

void CharacterManager::Start() {
    // Done in Start rather than Awake, and without an unlocks manager the mesh is left as it is.
    if (auto* unlocks = UnlocksManager::Instance()) ChangeMesh(unlocks->GetCurrentSpongeMesh());
}

void CharacterManager::RemapReferences(const engine::ObjectRemap& remap) {
    mainSpongeRender.Remap(remap);
    engine::Remap(remap, spongesRoot);
    for (auto& s : _sponges) {
        engine::Remap(remap, s.spongeObject);
        s.particles.Remap(remap);
        s.spongeAnimator.Remap(remap);
        for (auto& j : s.joints) engine::Remap(remap, j);
    }
}

void CharacterManager::ChangeMesh(const std::string& newMesh) {
    if (auto* r = mainSpongeRender.Get()) r->SetMesh(newMesh);
}

void CharacterManager::OnPresetChanged(const PresetConfig& preset) {
    if (_sponges.empty()) return;
    // A random blend of the preset's two colours, picked once per preset change and given to the
    // first sponge alone.
    if (auto* p = _sponges[0].particles.Get())
        p->startColor = glm::mix(preset.particlesEnd, preset.particlesStart, engine::Engine::Get().GetRandom().Value());
}

void CharacterManager::ResetJoints() {
    for (auto& s : _sponges)
        for (auto id : s.joints)
            if (GameObject* j = GetScene().Find(id)) j->SetLocalScale(Vec3(1.0f));
}

float CharacterManager::GetRotateSpeed() {
    // Counts the roll before computing its time. The first roll after a reset takes 0.2 - 0.05 =
    // 0.15 s; the second would take 0.10 s but is held at 0.14 s. Calling this outside a roll
    // speeds up the next ones.
    speedMp += 1.0f;
    return std::clamp(RotateSpeed - 0.05f * speedMp, 0.14f, RotateSpeed);
}

float CharacterManager::GetSwipeCd() const {
    // Reads the count without raising it: 0.25 s at 0, 0.20 s at 1, and from 2 on the floor of
    // 0.16 s.
    return std::clamp(SwipeCD - 0.05f * speedMp, 0.16f, SwipeCD);
}

bool CharacterManager::IsRolling() const {
    return rollTween.IsAlive();
}

void CharacterManager::ResetTiles(const Vec3& pos) {
    GameObject* root = GetScene().Find(spongesRoot);
    // The sponge is taken off the pivot while the pivot moves and loses its rotation, then hung
    // back on where it stands. Left attached, it would jump along and lose the turns of its
    // earlier rolls.
    if (root) root->SetParent(nullptr, true);
    Owner().SetPosition(pos);
    Owner().SetRotation(engine::IDENTITY_ROTATION);
    if (root) root->SetParent(&Owner(), true);
}

void CharacterManager::Move(MoveDirection direction, const Vec3& pos) {
    // The turning edge lies half a cell back towards the block, on the floor.
    const Vec3 pivot = Vec3(pos.x, 0.5f, pos.z) - StepOf(direction);
    // With a target at x = 3, a roll to the Right turns about x = 2.5 at floor height 0.5.
    ResetTiles(pivot);
    VibroMove();
    const float t = GetRotateSpeed();
    lastRollDuration = t;
    auto& tweens = engine::Engine::Get().GetTweens();
    // The sound is meant to start 0.2 s before the roll ends; a roll of 0.15 s gives -0.05, so it
    // starts at once.
    const float soundDelay = t - 0.2f;
    if (soundDelay <= 0.0f)
        PlayMoveSound();
    else
        tweens.DelayedCall(&Owner(), soundDelay, [] { PlayMoveSound(); });
    // The tween is kept for IsRolling. The animation waits for completion because it reads the
    // marker heights, which are final once the turn is done.
    rollTween = tweens.Rotate(Owner(), RollAngles(direction, 90.0f), t).SetEase(moveTween).SetOnComplete([this] {
        PlayStateAnimation();
        OnMoveCompleted();
    });
}

void CharacterManager::CantMove(MoveDirection direction, const Vec3& pos) {
    // The nod tips over the leading edge, half a cell forward.
    const Vec3 pivot = Vec3(pos.x, 0.5f, pos.z) + StepOf(direction);
    ResetTiles(pivot);
    VibroCantMove();
    // A refused move ends the run of faster rolls, so the next roll is back at 0.15 s.
    speedMp = 0.0f;
    auto& tweens = engine::Engine::Get().GetTweens();
    // Tips 5 degrees and then back to zero, 0.05 s each way. This tween is not stored, so
    // IsRolling does not report the nod.
    tweens.Rotate(Owner(), RollAngles(direction, 5.0f), CantRotateSpeed).SetOnComplete([this, &tweens] {
        speedMp = 0.0f;
        tweens.Rotate(Owner(), Vec3(0.0f), CantRotateSpeed);
    });
}

void CharacterManager::OnMoveCompleted() {
    if (OnPaintCallback) {
        // Taken out and cleared before it runs, so it fires once, and a callback set from inside
        // paint is kept for the next roll.
        auto paint = std::move(OnPaintCallback);
        OnPaintCallback = nullptr;
        paint();
    }
    // Comes after paint, so the check sees the board with this roll's paint applied.
    if (auto* flow = ChunkManager::Instance())
        if (Chunk* board = flow->CurrentChunk()) board->CheckLevelComplete();
}

void CharacterManager::PlayStateAnimation() {
    // The marker pointing most downwards names the way the sponge has turned.
    const GoWithState* lowest = nullptr;
    float lowestY = 0.0f;
    // Compares world heights, skipping markers whose object is gone; on a tie the earlier marker
    // wins.
    for (const auto& m : checkGo) {
        GameObject* go = GetScene().Find(m.go);
        if (!go) continue;
        const float y = go->Position().y;
        if (!lowest || y < lowestY) {
            lowest = &m;
            lowestY = y;
        }
    }
    if (!lowest || _sponges.empty()) return;
    if (auto* animator = currentSponge().spongeAnimator.Get()) animator->SetTrigger(CharacterStateName(lowest->state));
}

void CharacterManager::CreateOrientationMarkers() {
    GameObject* root = GetScene().Find(spongesRoot);
    if (!root) return;
    struct Marker {
        CharacterStates state;
        Vec3 offset;
    };
    static constexpr Marker MARKERS[] = {
        {CharacterStates::Front, {0, -2, 0}},  {CharacterStates::Back, {0, 2, 0}},  {CharacterStates::Top, {0, 0, 2}},
        {CharacterStates::Bottom, {0, 0, -2}}, {CharacterStates::Right, {2, 0, 0}}, {CharacterStates::Left, {-2, 0, 0}},
    };
    // Offsets are along world axes from where the root stands now, so a newly placed sponge has
    // Front lowest. The markers then turn with the root: after one roll to the Right, the one from
    // +x is at the bottom and gives Right.
    const Vec3 origin = root->Position();
    for (const auto& m : MARKERS) {
        GameObject& marker = GetScene().CreateObject(std::string(CharacterStateName(m.state)));
        marker.SetPosition(origin + m.offset);
        marker.SetParent(root, true);
        checkGo.push_back({m.state, marker.Id()});
    }
}

void CharacterManager::GenerateTiles(const std::vector<CurrentTile>& /*characterTiles*/,
                                     const std::vector<Vec3>& startPos, bool isBonus) {
    // Clears the old markers and tweens first, since new markers are appended below. The pivot
    // then goes back to the origin unturned, so that the root's local placement is not affected by
    // the last roll.
    RemoveChar(false);
    Owner().SetPosition(Vec3(0.0f));
    Owner().SetRotation(engine::IDENTITY_ROTATION);
    GameObject* root = GetScene().Find(spongesRoot);
    // Without a start position the sponge stays hidden, as RemoveChar left it. Of several
    // positions the first one is used.
    if (!root || startPos.empty()) return;
    root->SetActive(true);
    root->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    root->SetLocalPosition({startPos[0].x, 1.0f, startPos[0].z});
    ResetJoints();
    // With two sponges, a normal level shows index 0 and hides index 1; a bonus level does the
    // opposite.
    for (std::size_t i = 0; i < _sponges.size(); ++i) {
        if (GameObject* s = GetScene().Find(_sponges[i].spongeObject)) s->SetActive((i == 1) == isBonus);
    }
    // Falls back to 0 when there is no second sponge, which keeps currentSponge within the list.
    currentSpongeIndex = (isBonus && _sponges.size() > 1) ? 1 : 0;
    // Last, because the markers are placed around the root's final position.
    CreateOrientationMarkers();
}

void CharacterManager::RemoveChar(bool withDelay) {
    auto& tweens = engine::Engine::Get().GetTweens();
    // Tweens on the pivot are stopped before the markers they turn are destroyed.
    tweens.Cancel(Owner());
    speedMp = 0.0f;
    for (auto it = checkGo.rbegin(); it != checkGo.rend(); ++it) GetScene().Destroy(it->go);
    checkGo.clear();
    GameObject* root = GetScene().Find(spongesRoot);
    if (!root) return;
    if (!withDelay) {
        root->SetActive(false);
        return;
    }
    if (!_sponges.empty())
        if (auto* animator = currentSponge().spongeAnimator.Get()) animator->SetTrigger("Idle");
    // Leaves 0.1 s for the Idle trigger to show. The root is looked up again by id, since it may
    // be gone when the call runs.
    tweens.DelayedCall(&Owner(), 0.1f, [this] {
        if (GameObject* r = GetScene().Find(spongesRoot)) r->SetActive(false);
    });
}

}  // namespace game
