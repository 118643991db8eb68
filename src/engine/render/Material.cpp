/*
 * Keeps colours in a list searched by name; each SetColor bumps the version, then recomputes the
 * four slot colours and their highest alpha from that list.
 */
#include "engine/render/Material.hpp"

#include <algorithm>

namespace engine {

namespace {
// In the order of slots_, which ResolveSlots fills by the same index.
constexpr std::string_view SLOT_NAMES[4] = {"_TopColor", "_FrontColor", "_RightColor", "_RimColor"};
}

bool Material::HasColor(std::string_view property) const {
    for (auto& [k, v] : colors_)
        if (k == property) return true;
    return false;
}

Color Material::GetColor(std::string_view property) const {
    for (auto& [k, v] : colors_)
        if (k == property) return v;
    return Color(1.0f);
}

void Material::SetColor(std::string_view property, const Color& color) {
    ++version_;
    for (auto& [k, v] : colors_) {
        if (k == property) {
            v = color;
            ResolveSlots();
            return;
        }
    }
    colors_.emplace_back(std::string(property), color);
    ResolveSlots();
}

// Must run after every change to colors_: a new "_Color" alters each slot that has no colour of
// its own.
void Material::ResolveSlots() {
    const Color fallback = GetColor("_Color");
    for (std::size_t i = 0; i < slots_.size(); ++i)
        slots_[i] = HasColor(SLOT_NAMES[i]) ? GetColor(SLOT_NAMES[i]) : fallback;
    slotAlpha_ = std::max({slots_[0].a, slots_[1].a, slots_[2].a, slots_[3].a});
}

std::shared_ptr<Material> Material::Copy(std::string name) const {
    auto m = std::make_shared<Material>(*this);
    if (!name.empty()) m->name_ = std::move(name);
    // The count starts again, so versions can be compared only within one material.
    m->version_ = 0;
    return m;
}

}  // namespace engine
