/*
 * Places the message window's OK (or Yes), No and Cancel buttons on the panel, and maps the
 * pressed button to a modal result.
 */
#include "app/MessageButtons.h"

#include <cmath>

namespace tresmont {

MessageButtonPlacement PlaceMessageButtons(MessageButtonSet set, int panelWidth, int buttonWidth) {
  MessageButtonPlacement p;
  p.cancelVisible = set.cancel;
  p.noVisible = set.no;
  p.okVisible = set.ok || set.yes;
  // A lone OK or Yes is centred; for example, a panel of 400 with buttons of 80 gives okLeft 160.
  if (p.okVisible && !p.noVisible && !p.cancelVisible)
    p.okLeft = int(std::nearbyint((panelWidth - buttonWidth) / 2.0));
  if (p.noVisible && p.cancelVisible) p.noLeft = int(std::nearbyint((panelWidth - buttonWidth) / 2.0));
  // Without Cancel, No moves to the right edge. okLeft is still 0 here, because OK is centred only
  // when it stands alone.
  if (p.noVisible && !p.cancelVisible) p.noLeft = panelWidth - buttonWidth - p.okLeft;
  if (p.cancelVisible) p.cancelLeft = panelWidth - buttonWidth - p.okLeft;
  if (set.yes) p.okCaptionKey = "btnYes";
  return p;
}

ModalResult ResultOfMessageButton(MessageButtonSet set, MessageButton pressed) {
  switch (pressed) {
    case MessageButton::Ok:
      // The first button stands for Yes whenever the set offers Yes.
      return set.yes ? ModalResult::Yes : ModalResult::Ok;
    case MessageButton::No:
      return ModalResult::No;
    case MessageButton::Cancel:
    case MessageButton::Escape:
      return ModalResult::Cancel;
  }
  return ModalResult::None;
}

}  // namespace tresmont
