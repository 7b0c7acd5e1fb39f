// The parts of the window framework that do not depend on the platform:
// tab order, alignment and the search for the default and cancel buttons.
#include "Window.h"

#include <algorithm>

namespace platform {

Form& Control::OwnerForm()
{
    Control* c = this;
    while (c->parent_)
        c = c->parent_;
    return static_cast<Form&>(*c);
}

std::vector<Control*> Control::ChildrenInTabOrder() const
{
    std::vector<Control*> sorted = children_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder_ < b->tabOrder_; });
    return sorted;
}

void Control::LayOutChildren(int clientWidth, int clientHeight)
{
    // Bottom-aligned controls take their strips first, in creation order;
    // a client-aligned control fills what is left.
    int bottom = clientHeight;
    for (Control* c : children_) {
        if (c->align_ != Align::Bottom)
            continue;
        const int h = c->bounds_.Height;
        bottom -= h;
        c->bounds_ = {0, bottom, clientWidth, h};
        c->ApplyBounds();
    }
    for (Control* c : children_) {
        if (c->align_ != Align::Client)
            continue;
        c->bounds_ = {0, 0, clientWidth, std::max(0, bottom)};
        c->ApplyBounds();
    }
}

namespace {

template <typename Pred> Button* findButton(const Control& root, Pred pred)
{
    for (Control* c : root.Children()) {
        if (auto* b = dynamic_cast<Button*>(c); b && pred(*b))
            return b;
        if (Button* b = findButton(*c, pred))
            return b;
    }
    return nullptr;
}

} // namespace

Button* Form::DefaultButton()
{
    return findButton(*this, [](const Button& b) { return b.Default(); });
}

Button* Form::CancelButton()
{
    return findButton(*this, [](const Button& b) { return b.Cancel(); });
}

void Button::Click()
{
    if (OnClick)
        OnClick(*this);
}

Application& App()
{
    static Application app;
    return app;
}

} // namespace platform
