#pragma once
// The retained UI: panels, images with a picture and a fill amount, texts,
// buttons with bindings, sliders. Layout in reference pixels (the short screen
// side is 1080), placed by anchors in the parent element or the screen.
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Picture.h"

namespace hv {

class GameObject;

enum class UIKind { Panel, Image, Text, Button, Slider };
enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FillMethod { Horizontal, Vertical, Radial };

struct UIRectSpec {
    Vec2 anchorMin{0.5f, 0.5f};  // in the parent rect, 0..1, origin bottom-left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offset{0};       // of the pivot from the anchor point, reference pixels
    Vec2 size{100, 100};  // added to the anchored span, reference pixels
    Vec2 pivot{0.5f, 0.5f};
};

struct UIBinding {
    std::string target;     // object path
    std::string component;  // class name
    std::string operation;
    std::optional<int> argument;
};

class UIElement {
public:
    explicit UIElement(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    UIKind kind = UIKind::Panel;
    UIRectSpec rect;
    // Used instead of rect while the screen is wider than tall, when set.
    std::optional<UIRectSpec> landscapeRect;
    Color color{1, 1, 1, 1};
    PictureRef picture;
    std::string text;
    int fontSize = 40;
    Color textColor{1, 1, 1, 1};
    TextAlign align = TextAlign::MiddleCenter;
    float fill = 1;  // images: 0..1
    FillMethod fillMethod = FillMethod::Horizontal;
    float value = 0, minValue = 0, maxValue = 1;  // sliders
    bool interactable = true;                     // buttons
    bool raycastTarget = true;
    float alpha = 1;  // whole element and children, animated by fades
    // A modal panel: while shown it takes the pointer (only the controls
    // inside it answer) and the screen behind it is dimmed.
    bool modal = false;
    std::vector<UIBinding> onClick;

    void setText(const std::string& t) { text = t; }
    void setFill(float f);
    void setValue(float v);
    void setPicture(PictureRef p) { picture = std::move(p); }

    // Rectangle in screen pixels (origin bottom-left).
    Rect screenRect() const;
    bool visible() const;  // the object and all above it are active
    float effectiveAlpha() const;

private:
    GameObject& owner_;
};

namespace UI {
// The element selected by the last click (the event system's current selection).
GameObject* selected();
void setSelected(GameObject* obj);
// Visible raycast-target elements under the screen point, topmost first.
std::vector<GameObject*> raycastAll(Vec2 screenPoint);
// Canvas scale: screen pixels per reference pixel.
float scale();
}  // namespace UI

}  // namespace hv
