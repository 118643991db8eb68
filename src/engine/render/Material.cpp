#include "engine/render/Material.hpp"

namespace engine {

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
            return;
        }
    }
    colors_.emplace_back(std::string(property), color);
}

std::shared_ptr<Material> Material::Copy(std::string name) const {
    auto m = std::make_shared<Material>(*this);
    if (!name.empty()) m->name_ = std::move(name);
    m->version_ = 0;
    return m;
}

}  // namespace engine
