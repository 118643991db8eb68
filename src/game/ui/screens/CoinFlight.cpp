/*
 * Sends a burst of pooled coins from a start object to a finish object in two legs: a short
 * scatter around the start, then a glide to the finish, where each coin gives a haptic pulse and
 * is hidden. FlyCoins sets up the first leg for each coin, and that leg's completion starts the
 * second. Between frames only ids and a handle to this component are kept, and each callback looks
 * its objects up again, so a coin, a label or the component itself may vanish in mid-flight.
 */
#include "game/ui/screens/CoinFlight.hpp"

#include "engine/core/ComponentHandle.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Haptics.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/ui/popups/VibroController.hpp"

namespace game {

void CoinFlight::FlyCoins() {
    auto& scene = GetScene();
    engine::GameObject* coinTemplate = scene.Find(coinTemplateLink);
    engine::GameObject* start = scene.Find(coinsTemplateStart);
    // Without a template, or a start object with a RectTransform, no coin is made or moved.
    if (!coinTemplate || !start) return;
    auto* startRect = start->GetComponent<engine::RectTransform>();
    if (!startRect) return;
    auto& tweens = engine::Engine::Get().GetTweens();
    auto& random = engine::Engine::Get().GetRandom();
    // A pool entry whose copy was destroyed is made again in its place.
    for (std::size_t i = 0; i < static_cast<std::size_t>(MAX_FLYING_COINS); ++i) {
        // Past the end of the list counts as missing too, so the first burst fills the pool by the
        // same path that replaces a destroyed copy.
        engine::GameObject* coin = i < _generatedCoins.size() ? scene.Find(_generatedCoins[i]) : nullptr;
        if (!coin) {
            coin = &scene.Instantiate(*coinTemplate, coinTemplate->Parent());
            // A replacement keeps its slot and a new coin is appended, so the pool never grows
            // beyond MAX_FLYING_COINS.
            if (i < _generatedCoins.size())
                _generatedCoins[i] = coin->Id();
            else
                _generatedCoins.push_back(coin->Id());
        }
        auto* rect = coin->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // A coin may still be flying from an earlier burst; its old tweens would pull against the
        // new ones.
        tweens.Cancel(*coin);
        coin->SetLocalScale({1.0f, 1.0f, 1.0f});
        rect->SetWorldPosition(startRect->WorldPosition());
        // The scatter is measured from anchoredPosition, so it has to be worked out after the coin
        // has been put at the start.
        const engine::Vec3 target =
            rect->anchoredPosition + engine::Vec3(static_cast<float>(random.Range(-200, 200)),
                                                  static_cast<float>(random.Range(-200, 200)), 0.0f);
        coin->SetActive(true);
        engine::ComponentHandle<CoinFlight> self(this);
        const engine::ObjectId coinId = coin->Id();
        // Spaces the coins out on the second leg only: coin 0 leaves at once and coin 9 waits 0.27
        // s, so the last lands about 0.3 + 0.27 + 0.5 = 1.07 s after the call.
        const float delay = static_cast<float>(i) * 0.03f;
        engine::UiTweens::MoveAnchored(*rect, target, 0.3f)
            .SetEase(engine::Ease::OutCubic)
            .SetOnComplete([self, coinId, delay] {
                CoinFlight* flight = self.Get();
                engine::GameObject* c = flight ? flight->GetScene().Find(coinId) : nullptr;
                auto* r = c ? c->GetComponent<engine::RectTransform>() : nullptr;
                if (!r) return;
                // Towards where the balance label is at each step, so a label that moved
                // meanwhile is still where the coin lands.
                const engine::Vec3 from = r->WorldPosition();
                const engine::ObjectId finish = flight->coinTemplateFinish;
                engine::Engine::Get()
                    .GetTweens()
                    .Value(c, 0.0f, 1.0f, 0.5f,
                           [self, coinId, from, finish](float t) {
                               CoinFlight* owner = self.Get();
                               engine::GameObject* coinObject = owner ? owner->GetScene().Find(coinId) : nullptr;
                               engine::GameObject* end = owner ? owner->GetScene().Find(finish) : nullptr;
                               auto* cr = coinObject ? coinObject->GetComponent<engine::RectTransform>() : nullptr;
                               auto* er = end ? end->GetComponent<engine::RectTransform>() : nullptr;
                               if (!cr) return;
                               // If the finish object is gone the coin stays where its scatter
                               // ended, and is still hidden at the end.
                               const engine::Vec3 to = er ? er->WorldPosition() : from;
                               cr->SetWorldPosition(from + (to - from) * t);
                           })
                    .SetEase(engine::Ease::OutCubic)
                    .SetDelay(delay)
                    .SetOnComplete([self, coinId] {
                        CoinFlight* owner = self.Get();
                        engine::GameObject* coinObject = owner ? owner->GetScene().Find(coinId) : nullptr;
                        if (!coinObject) return;
                        owner->PlayVibroCoins();
                        engine::Engine::Get().GetTweens().Cancel(*coinObject);
                        // Hidden and not destroyed, so the next burst can use it again.
                        coinObject->SetActive(false);
                    });
            });
    }
}

void CoinFlight::PlayVibroCoins() {
    VibroController::Vibrate(engine::HapticPattern::Selection);
}

void CoinFlight::RemapReferences(const engine::ObjectRemap& remap) {
    // _generatedCoins is not remapped: FlyCoins fills it at run time.
    for (engine::ObjectId* o : {&coinTemplateLink, &coinTemplateFinish, &coinsTemplateStart}) engine::Remap(remap, *o);
}

}  // namespace game
