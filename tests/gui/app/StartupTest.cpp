/*
 * Startup tests for the main window and the message window. The window title is checked per
 * language against the program version, with an MDI area that opens empty. The message tests show
 * a real question or information window through PokazPytanie or PokazKomunikat. AnswerNextMessage
 * arms a zero-delay timer before each call, and it runs inside that window's modal loop to inspect
 * the layout and then close the window by key, mouse or done.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>

#include "../../core/app/TempFolder.h"
#include "../GuiTest.h"
#include "app/Version.h"
#include "gui/app/Komunikat.h"
#include "gui/app/MainForm.h"

namespace tresmont {
namespace {

TEST(MainWindow, OpensWithLocalisedCaption) {
  testing::EnsureApplication();
  testing::TempFolder dir;
  struct Case {
    const char* language;
    QString caption;
  } cases[] = {{"US", QString("Tresmont   ver. ") + kProgramVersion},
               {"PL", QString("Tresmont   wer. ") + kProgramVersion}};
  for (const auto& c : cases) {
    auto ctx = testing::StartedContext(dir, {c.language});
    TMainForm form(ctx);
    form.show();
    EXPECT_EQ(form.windowTitle(), c.caption);
    ASSERT_NE(form.findChild<QMdiArea*>("MDIArea"), nullptr);
    EXPECT_TRUE(form.findChild<QMdiArea*>("MDIArea")->subWindowList().isEmpty());
  }
}

// Closes the message window that is about to show, by the key or button given.
void AnswerNextMessage(std::function<void(TfKomunikat&)> answer) {
  // The timer must be armed before the message is shown, because it fires only once the modal loop
  // is running; finding no visible message window fails the test.
  QTimer::singleShot(0, [answer] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* k = qobject_cast<TfKomunikat*>(w); k && k->isVisible()) return answer(*k);
    ADD_FAILURE() << "no message window showing";
  });
}

TEST(MessageWindow, YesCancelQuestion) {
  testing::EnsureApplication();
  testing::TempFolder dir;
  auto ctx = testing::StartedContext(dir, {"PL"});
  const auto& texts = ctx.texts();

  AnswerNextMessage([](TfKomunikat& k) {
    EXPECT_TRUE(TfKomunikat::IsShowing());
    auto* ok = k.findChild<QWidget*>("btnOk");
    auto* cancel = k.findChild<QWidget*>("btnCancel");
    auto* panel = k.findChild<QWidget*>("pPrzyciski");
    EXPECT_TRUE(ok->isVisible());
    EXPECT_FALSE(k.findChild<QWidget*>("btnNo")->isVisible());
    EXPECT_EQ(k.findChild<QLabel*>("btnOkCaption")->text(), "Tak");
    EXPECT_EQ(k.findChild<QLabel*>("btnCancelCaption")->text(), "Anuluj");
    // Cancel sits flush against the panel's right edge.
    EXPECT_EQ(cancel->x() + cancel->width(), panel->width());  // Cancel at the right edge
    EXPECT_EQ(k.findChild<QLabel*>("Label1")->text(), "Delete?");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&k, &esc);
  });
  // Escape answers a Yes/Cancel question with Cancel.
  EXPECT_EQ(PokazPytanie(&texts, TRESMONT_PROGRAM_DIR, "Delete?", MessageButtonSet::YesCancel()),
            ModalResult::Cancel);
  EXPECT_FALSE(TfKomunikat::IsShowing());

  AnswerNextMessage([](TfKomunikat& k) {
    auto* caption = k.findChild<QLabel*>("btnOkCaption");
    // A mouse release on the OK caption label alone, with no press sent first, answers Yes.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(5, 5), caption->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(caption, &press);
  });
  EXPECT_EQ(PokazPytanie(&texts, TRESMONT_PROGRAM_DIR, "Delete?", MessageButtonSet::YesCancel()),
            ModalResult::Yes);
}

TEST(MessageWindow, InformationHasOneCentredOkAndDefaultHeader) {
  testing::EnsureApplication();
  testing::TempFolder dir;
  auto ctx = testing::StartedContext(dir, {"US"});
  AnswerNextMessage([](TfKomunikat& k) {
    auto* ok = k.findChild<QWidget*>("btnOk");
    auto* panel = k.findChild<QWidget*>("pPrzyciski");
    // A single OK is centred, with odd space rounded up: a panel of 301 and a button of 100 give x
    // = 101.
    EXPECT_EQ(ok->x(), (panel->width() - ok->width() + 1) / 2);
    EXPECT_FALSE(k.findChild<QWidget*>("btnCancel")->isVisible());
    // With the error flag set, the US header reads "Error" and the second label stays hidden.
    EXPECT_EQ(k.findChild<QLabel*>("lNaglowek")->text(), "Error");
    EXPECT_FALSE(k.findChild<QLabel*>("Label2")->isVisible());
    k.done(1);
  });
  PokazKomunikat(&ctx.texts(), TRESMONT_PROGRAM_DIR, "Disk full", true);
}

}  // namespace
}  // namespace tresmont
