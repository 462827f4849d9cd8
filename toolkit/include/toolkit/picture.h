// A picture box: it shows what the form puts into it, and counts each change so that a renderer
// paints it anew. What it shows is a value of the views (the byte map's model), so the picture
// is painted from the value itself, not from a record of drawing calls.
#pragma once

#include <utility>

#include "toolkit/controls.h"

namespace son::tk {

template <class Content>
class Picture : public Control {
public:
    [[nodiscard]] const Content& content() const { return content_; }
    void show(Content content) {
        content_ = std::move(content);
        changed();
    }

private:
    Content content_{};
};

}  // namespace son::tk
