/*
 * Declares the component that turns board moves into a visible rolling sponge. A level begins with
 * GenerateTiles; the caller then sets OnPaintCallback and calls a Move method, and the paint runs
 * when that roll ends. RemoveChar closes the level. The roll counter and the index of the sponge
 * in use are shared by these calls and are reset by them, so their order matters.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/SceneSingleton.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/Ease.hpp"
#include "game/board/CurrentTile.hpp"
#include "game/board/MoveDirection.hpp"
#include "game/progression/PresetConfig.hpp"
#include "game/sponge/GoWithState.hpp"
#include "game/sponge/SpongeAndAnimator.hpp"

namespace game {

// The sponge as the player sees it: placing it, rolling it about its leading edge with
// rising speed, the refused-roll nod, haptics and sound, the face animation after each
// roll, and the pending paint action. The manager's own object is the roll pivot.
class CharacterManager : public engine::Manager<CharacterManager> {
public:
    static constexpr std::string_view TYPE_NAME = "CharacterManager";
    static constexpr engine::Ease moveTween = engine::Ease::InQuad;
    // Longest wait between swipes, in seconds; GetSwipeCd shortens it as speedMp grows.
    static constexpr float SwipeCD = 0.25f;
    // A duration in seconds despite its name: a smaller value means a faster roll.
    static constexpr float RotateSpeed = 0.2f;
    // Seconds for one half of the nod, so tipping and returning take 0.1 s together.
    static constexpr float CantRotateSpeed = 0.05f;

    engine::ComponentHandle<engine::MeshRenderer> mainSpongeRender;
    std::vector<SpongeAndAnimator> _sponges;
    // Parent of the sponge models and the markers; itself a child of the pivot except while
    // ResetTiles moves that.
    engine::ObjectId spongesRoot;
    // Filled by GenerateTiles and emptied by RemoveChar, which also destroys the marker objects.
    std::vector<GoWithState> checkGo;
    // Used up by the next completed roll; it may be empty, and then nothing is painted.
    std::function<void()> OnPaintCallback;
    // Rolls since the last refused move or removal; a higher count means shorter times.
    float speedMp = 0.0f;

    // Throws std::out_of_range when the sponge list is empty, so callers check that first.
    SpongeAndAnimator& currentSponge() { return _sponges.at(currentSpongeIndex); }
    bool IsBonusSponge() const { return currentSpongeIndex == 1; }

    void GenerateTiles(const std::vector<CurrentTile>& characterTiles, const std::vector<engine::Vec3>& startPos,
                       bool isBonus);
    void RemoveChar(bool withDelay);

    // pos is the cell being rolled onto: the turning edge is taken half a cell back from it.
    void Move(MoveDirection direction, const engine::Vec3& pos);
    // pos is the cell the sponge stands on, as the nod's edge lies half a cell forward of it.
    void CantMove(MoveDirection direction, const engine::Vec3& pos);
    void MoveRight(const engine::Vec3& pos) { Move(MoveDirection::Right, pos); }
    void MoveLeft(const engine::Vec3& pos) { Move(MoveDirection::Left, pos); }
    void MoveUp(const engine::Vec3& pos) { Move(MoveDirection::Up, pos); }
    void MoveDown(const engine::Vec3& pos) { Move(MoveDirection::Down, pos); }
    void CantMoveRight(const engine::Vec3& pos) { CantMove(MoveDirection::Right, pos); }
    void CantMoveLeft(const engine::Vec3& pos) { CantMove(MoveDirection::Left, pos); }
    void CantMoveUp(const engine::Vec3& pos) { CantMove(MoveDirection::Up, pos); }
    void CantMoveDown(const engine::Vec3& pos) { CantMove(MoveDirection::Down, pos); }

    float GetSwipeCd() const;
    // Not a plain getter: each call counts as one more roll.
    float GetRotateSpeed();
    void ChangeMesh(const std::string& newMesh);

    // The last roll's duration, for the headless replay's report.
    float LastRollDuration() const { return lastRollDuration; }
    bool IsRolling() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void ResetTiles(const engine::Vec3& pos);
    void OnMoveCompleted();
    void PlayStateAnimation();
    void CreateOrientationMarkers();
    void ResetJoints();
    void OnPresetChanged(const PresetConfig& preset);

    // Index into _sponges: 0 is the normal sponge, 1 the bonus one.
    std::size_t currentSpongeIndex = 0;
    float lastRollDuration = 0.0f;
    engine::TweenRef rollTween;
    engine::Event<const PresetConfig&>::Token presetToken = 0;
};

}  // namespace game
