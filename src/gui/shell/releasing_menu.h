#pragma once

#include <QMenu>

namespace pelmora {

// A menu whose window goes once it is hidden: the window's pixels (a whole
// screenful for the Hosts state submenu) are not kept between uses. The
// next showing makes the window again.
class ReleasingMenu final : public QMenu {
public:
    explicit ReleasingMenu(QWidget* parent) : QMenu(parent) {}

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace pelmora
