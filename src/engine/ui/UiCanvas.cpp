/*
 * Turns the object tree under each canvas into screen rectangles and batch quads. One recursive
 * walk, Visit, serves both Layout and Draw: it resolves each object against its parent's matrix
 * and size, stores the result, and emits images and text only when given a draw context. The root
 * matrix and size come from the screen size, bottom inset and scale settings, so these must be set
 * before either call. Enabled canvases share one registry, from which Collect picks and orders
 * those of a scene.
 */
#include "engine/ui/UiCanvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UiAtlas.hpp"

namespace engine {

namespace {

// Every enabled canvas of every scene; the scenes' canvases are picked out when asked.
std::vector<UiCanvas*>& Registry() {
    // Holds plain pointers without owning them: OnEnable adds a canvas and OnDisable must take it
    // out before the object goes away.
    static std::vector<UiCanvas*> canvases;
    return canvases;
}
std::uint64_t enableCounter = 0;

// Rectangles that do not meet give a zero size, never a negative one: spans 0..10 and 20..30 give
// x 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Visit takes a null pointer to this to mean layout only.
struct DrawContext {
    const UiAtlas* atlas = nullptr;
    SpriteBatch* batch = nullptr;
};

void DrawImage(const Image& image, const Rect& r, float pixelScale, const Color& tint, SpriteBatch& batch,
               const UiAtlas& atlas) {
    Color color = image.color * tint;
    if (color.a <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
    Rect uv = image.uvRect;
    // These stay 0 for an image with its own texture, so such an image is never sliced.
    float border = 0.0f, uvBorderX = 0.0f, uvBorderY = 0.0f;
    if (image.texture) {
        batch.SetTexture(image.texture.get());
    } else {
        const SpriteFrame* f = atlas.FindSprite(image.sprite);
        // An unknown sprite name falls back to the white frame, so the image shows as a plain
        // tinted quad.
        if (!f) f = &atlas.White();
        uv = f->uv;
        // The border is needed in two units: screen pixels for the quad, and a share of the frame
        // for the texture. A 48-pixel frame with border 12 and uv width 0.1, at pixel scale 2,
        // gives 24 pixels and 0.025.
        if (f->border > 0 && f->w > 0 && f->h > 0) {
            border = f->border * pixelScale;
            uvBorderX = f->uv.w * f->border / f->w;
            uvBorderY = f->uv.h * f->border / f->h;
        }
    }
    switch (image.type) {
        case ImageType::Sliced:
            if (border > 0) {
                batch.AddSliced(r, uv, border, uvBorderX, uvBorderY, color);
                break;
            }
            batch.AddQuad(r, uv, color);
            break;
        case ImageType::Filled: {
            const float k = image.FillAmount();
            if (k <= 0.0f) break;
            Rect part = r, partUv = uv;
            if (border > 0) {
                // A sliced picture is drawn whole over the filled part, so its rounded ends stay
                // round; the part starts as a dot as long as it is high.
                if (image.fillMethod == FillMethod::Horizontal) {
                    // For a 200 x 20 bar, k = 0.25 gives a width of 50, while k = 0.05 would give
                    // 10 and is raised to 20.
                    part.w = std::max(r.w * k, std::min(r.w, r.h));
                    if (image.fillFromEnd) part.x = r.x + r.w - part.w;
                } else {
                    part.h = std::max(r.h * k, std::min(r.h, r.w));
                    if (image.fillFromEnd) part.y = r.y + r.h - part.h;
                }
                batch.AddSliced(part, uv, border, uvBorderX, uvBorderY, color);
                break;
            }
            // Position and texture are cut by the same share, so the picture is revealed, not
            // squeezed. With k = 0.25 from the end, a 200-wide quad keeps its last 50 pixels and
            // the last quarter of its uv.
            if (image.fillMethod == FillMethod::Horizontal) {
                part.w = r.w * k;
                partUv.w = uv.w * k;
                if (image.fillFromEnd) {
                    part.x = r.x + r.w - part.w;
                    partUv.x = uv.x + uv.w - partUv.w;
                }
            } else {
                part.h = r.h * k;
                partUv.h = uv.h * k;
                if (image.fillFromEnd) {
                    part.y = r.y + r.h - part.h;
                    partUv.y = uv.y + uv.h - partUv.h;
                }
            }
            batch.AddQuad(part, partUv, color);
            break;
        }
        case ImageType::Simple:
            batch.AddQuad(r, uv, color);
            break;
    }
    // Puts back the state Draw starts with, because atlas sprites are added without setting a
    // texture themselves.
    if (image.texture) batch.SetTexture(nullptr);
}

// Lays out (and, with a draw context, draws) one object and its subtree.
void Visit(GameObject& object, const UiMatrix& parent, Vec2 parentSize, float alpha, const DrawContext* draw) {
    // An object without a RectTransform passes its parent's matrix and size straight on to its
    // children and draws nothing itself.
    UiMatrix matrix = parent;
    Vec2 size = parentSize;
    RectTransform* rt = object.GetComponentExact<RectTransform>();
    if (rt) {
        if (GridLayoutGroup* grid = rt->GetGridLayout()) grid->Arrange();
        rt->Resolve(parent, parentSize, matrix, size);
        rt->StoreLayout(matrix, size);
    }
    bool clipped = false;
    Rect savedClip;
    bool savedClipping = false;
    if (rt) {
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. At 0 the drawing is skipped, but
        // the children are still visited so that their layout is stored.
        if (const CanvasGroup* group = rt->GetCanvasGroup()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        if (draw) {
            SpriteBatch& batch = *draw->batch;
            const Rect& r = rt->LaidOutRect();
            // Borders and text sizes take one factor, the smaller axis scale; the absolute value
            // keeps it positive under a mirrored scale.
            const float pixelScale = std::min(std::fabs(matrix.scale.x), std::fabs(matrix.scale.y));
            if (alpha > 0.0f) {
                if (const Image* image = rt->GetImage(); image && image->Enabled()) {
                    Color tint(1.0f, 1.0f, 1.0f, alpha);
                    if (const Button* button = rt->GetButton(); button && button->Enabled())
                        tint *= button->StateTint();
                    DrawImage(*image, r, pixelScale, tint, batch, *draw->atlas);
                }
                if (Text* text = rt->GetText(); text && text->Enabled() && !text->text.empty()) {
                    TextStyle style = text->style;
                    style.size *= pixelScale;
                    style.minSize *= pixelScale;
                    style.color = text->color;
                    style.color.a *= alpha;
                    if (style.color.a > 0.0f) {
                        // The shadow goes into the batch first so the text covers it. It fades
                        // with the groups but not with the text colour's own alpha.
                        if (text->shadow.a > 0.0f) {
                            TextStyle under = style;
                            under.color = text->shadow;
                            under.color.a *= alpha;
                            Rect below = r;
                            below.x += text->shadowOffset.x * pixelScale;
                            below.y += text->shadowOffset.y * pixelScale;
                            DrawText(*draw->atlas, text->text, below, under, batch, &text->layout);
                        }
                        DrawText(*draw->atlas, text->text, r, style, batch, &text->layout);
                    }
                }
            }
            // Set after the object's own image and text, so the mask cuts only its children. A
            // nested mask can only narrow the clip already in force.
            if (const RectMask* mask = rt->GetRectMask(); mask && mask->Enabled()) {
                clipped = true;
                savedClipping = batch.Clipping();
                savedClip = batch.Clip();
                batch.SetClip(savedClipping ? Intersect(savedClip, r) : r);
            }
        }
    }
    const auto& children = object.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i];
        // A nested canvas is left out with its whole subtree, since it is laid out and drawn from
        // its own root.
        if (!child->ActiveSelf() || child->GetComponentExact<UiCanvas>()) continue;
        Visit(*child, matrix, size, alpha, draw);
    }
    if (clipped) {
        // Siblings visited next must see the clip that was in force before this mask.
        if (savedClipping)
            draw->batch->SetClip(savedClip);
        else
            draw->batch->ClearClip();
    }
}

}  // namespace

Rect UiCanvas::Area() const {
    const float height = std::max(screen_.y - std::clamp(bottomInset_, 0.0f, screen_.y), 0.0f);
    // The column is measured from the full screen height, so the inset does not narrow it: on 1920
    // x 1080 with maxAspect 0.5 it is 540 wide and starts at x = 690.
    const float width = maxAspect > 0 && shortSide <= 0 ? std::min(screen_.x, screen_.y * maxAspect) : screen_.x;
    return {(screen_.x - width) * 0.5f, 0.0f, width, height};
}

// The inset counts here: a 1000 x 1050 screen with 100 kept free is wide, at 1000 x 950.
bool UiCanvas::Wide() const {
    const Rect area = Area();
    return area.w > area.h;
}

float UiCanvas::Scale() const {
    if (shortSide > 0) {
        const float side = std::min(screen_.x, screen_.y);
        // A 1440 x 2560 screen with shortSide 720 gives 2; with maxDpPerUnit 1.5 and one pixel per
        // dp it is held at 1.5.
        const float scale = side > 0 ? side / shortSide : 1.0f;
        return maxDpPerUnit > 0 && pixelsPerDp_ > 0 ? std::min(scale, maxDpPerUnit * pixelsPerDp_) : scale;
    }
    Rect area = Area();
    area.h = screen_.y;  // the banner's strip does not shrink the layout
    // Zero sizes would send the logarithms or the divisions to infinity.
    if (area.w <= 0 || area.h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float logW = std::log2(area.w / referenceResolution.x);
    const float logH = std::log2(area.h / referenceResolution.y);
    // Blending logarithms gives a geometric mean: twice the reference width at the reference
    // height, with match 0.5, scales by about 1.41 rather than 1.5.
    return std::exp2(logW + (logH - logW) * std::clamp(match, 0.0f, 1.0f));
}

Vec2 UiCanvas::Size() const {
    const Rect area = Area();
    return Vec2(area.w, area.h) / Scale();
}

UiMatrix UiCanvas::RootMatrix() const {
    const float s = Scale();
    const Rect area = Area();
    return {{s, s}, {area.x, area.y}};
}

void UiCanvas::Layout() {
    const UiMatrix root = RootMatrix();
    const Vec2 size = Size();
    for (GameObject* child : Owner().Children())
        if (child->ActiveSelf() && !child->GetComponentExact<UiCanvas>()) Visit(*child, root, size, 1.0f, nullptr);
}

// Needs no Layout call first, as the same walk resolves each object just before drawing it. The
// clip is cleared at both ends so none leaks between canvases.
void UiCanvas::Draw(const UiAtlas& atlas, SpriteBatch& batch) {
    if (!Owner().ActiveInHierarchy()) return;
    const DrawContext context{&atlas, &batch};
    batch.SetTexture(nullptr);
    batch.ClearClip();
    const UiMatrix root = RootMatrix();
    const Vec2 size = Size();
    for (GameObject* child : Owner().Children())
        if (child->ActiveSelf() && !child->GetComponentExact<UiCanvas>()) Visit(*child, root, size, 1.0f, &context);
    batch.ClearClip();
}

void UiCanvas::OnEnable() {
    // Enabling again takes a fresh number, which moves the canvas above others of equal sortOrder.
    order_ = ++enableCounter;
    Registry().push_back(this);
}

void UiCanvas::OnDisable() {
    std::erase(Registry(), this);
}

void UiCanvas::Collect(const Scene& scene, std::vector<UiCanvas*>& out) {
    out.clear();
    for (UiCanvas* c : Registry())
        if (&c->GetScene() == &scene) out.push_back(c);
    // Insertion sort: a handful of canvases, no allocation.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0; --j) {
            UiCanvas* a = out[j - 1];
            UiCanvas* b = out[j];
            // Everything before j is already in order, so the first pair that fits ends the pass.
            if (a->sortOrder < b->sortOrder || (a->sortOrder == b->sortOrder && a->order_ <= b->order_)) break;
            std::swap(out[j - 1], out[j]);
        }
}

}  // namespace engine
