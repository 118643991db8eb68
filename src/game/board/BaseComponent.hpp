#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

// Component base that reaches its own transform (its object) directly.
template <class Derived, class Base = engine::Component>
class BaseComponent : public engine::ComponentOf<Derived, Base> {
public:
    engine::GameObject& CachedTransform() const { return this->Owner(); }
};

}  // namespace game
