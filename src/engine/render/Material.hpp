#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// A material: a shader name and named colour properties such as "_TopColor".
// Materials are shared: many renderers point at one, and changing it changes them all.
class Material {
public:
    explicit Material(std::string name = {}, std::string shader = "lit")
        : name_(std::move(name)), shader_(std::move(shader)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Shader() const { return shader_; }

    bool HasColor(std::string_view property) const;
    Color GetColor(std::string_view property) const;  // white when unset
    void SetColor(std::string_view property, const Color& color);
    const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }

    // The four colours a mesh is drawn with, by ColorSlot: "_TopColor", "_FrontColor",
    // "_RightColor" and "_RimColor", each falling back to "_Color" (white when neither is
    // set). Kept up to date by SetColor, so drawing reads them without a lookup by name.
    const std::array<Color, 4>& SlotColors() const { return slots_; }
    // The most opaque of the four: a material at or below 0.01 draws nothing.
    float SlotAlpha() const { return slotAlpha_; }

    // A new material with the same shader and colours.
    std::shared_ptr<Material> Copy(std::string name = {}) const;
    // Bumped on every change, so a renderer can tell when to re-upload.
    std::uint32_t Version() const { return version_; }

private:
    void ResolveSlots();

    std::string name_;
    std::string shader_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::uint32_t version_ = 0;
    std::array<Color, 4> slots_{Color(1.0f), Color(1.0f), Color(1.0f), Color(1.0f)};
    float slotAlpha_ = 1.0f;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
