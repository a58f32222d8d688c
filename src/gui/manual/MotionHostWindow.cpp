/*
 * Turns motion messages into the program's message and question windows, using the operator's
 * texts. It also counts how many wait cursors the sequences have pushed.
 */
#include "gui/manual/MotionHostWindow.h"

#include <QApplication>
#include <QCursor>

#include "gui/app/Komunikat.h"
#include "gui/app/QtText.h"

namespace tresmont {

QString MotionHostWindow::Text(const MotionMessage& m) const {
  QString text = Q(texts_.dajTxt(m.section, m.key)) + Q(m.suffix);
  // The second key's text goes on a new line, taken from the same section as the first.
  if (!m.secondKey.empty()) text += "\r\n" + Q(texts_.dajTxt(m.section, m.secondKey));
  return text;
}

QString MotionHostWindow::Header(const MotionMessage& m) const {
  return m.headerKey.empty() ? Q(m.header) : Q(texts_.dajTxt(m.section, m.headerKey));
}

void MotionHostWindow::Show(const MotionMessage& m) {
  if (onShow) {
    onShow(m);
    return;
  }
  // The message needs the normal cursor whatever the sequence had set.
  const int busy = busy_;
  // busy is copied because BusyCursor(false) lowers busy_. Each pushed cursor is popped so the
  // message shows the normal cursor, then the same count is pushed back afterwards.
  for (int i = 0; i < busy; ++i) BusyCursor(false);
  PokazKomunikat(&texts_, programDir_, Text(m), m.kind == MotionMessage::Kind::Error, Header(m));
  for (int i = 0; i < busy; ++i) BusyCursor(true);
}

bool MotionHostWindow::ConfirmTableTurn() {
  const QString text = Q(texts_.dajTxt("Control", "msgPytaniePrzedObrotemStoluDwupozycyjnego1")) +
                       "\r\n\r\n" +
                       Q(texts_.dajTxt("Control", "msgPytaniePrzedObrotemStoluDwupozycyjnego2")) +
                       "\r\n\r\n" + Q(texts_.dajTxt("Control", "msgPytaniePrzedObrotemStoluDwupozycyjnego3"));
  return PokazPytanie(&texts_, programDir_, text, MessageButtonSet::OkCancel()) == ModalResult::Ok;
}

void MotionHostWindow::Beep() {
  QApplication::beep();
}

void MotionHostWindow::BusyCursor(bool busy) {
  if (busy) {
    ++busy_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busy_ > 0) {
    --busy_;
    QApplication::restoreOverrideCursor();
  }
}

void MotionHostWindow::HomingShown(bool running) {
  if (!onHoming) return;
  // While running, the note shows the in-progress text; when finished, it is cleared with an empty
  // text.
  if (running)
    onHoming(true, Q(texts_.dajTxt("Control", "bazowanieWtoku")), 255);
  else
    onHoming(false, QString(), 16677121);
}

}  // namespace tresmont
