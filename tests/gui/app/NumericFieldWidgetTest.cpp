// The numeric field widgets and the keypad: keyed numbers go through the
// field's rules, refused text keeps the last value and says why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include "../GuiTest.h"
#include "gui/app/FltEdit.h"
#include "gui/app/NumPadForm.h"

namespace tresmont {
namespace {

// Presses the keypad's buttons once it shows, then OK.
void KeyIn(const std::vector<const char*>& buttons, QSize* size = nullptr) {
  QTimer::singleShot(0, [buttons, size] {
    auto* pad = qobject_cast<TNumPadForm*>(QApplication::activeModalWidget());
    ASSERT_NE(pad, nullptr);
    if (size) *size = pad->size();
    for (const char* b : buttons) pad->findChild<QPushButton*>(b)->click();
    pad->findChild<QPushButton*>("ButtonOK")->click();
  });
}

TEST(NumericFieldWidgets, TheKeypadKeysANumberIntoTheField) {
  testing::EnsureApplication();
  TFltEdit field;
  field.setMinValue(-100);
  field.setMaxValue(100);
  field.setValue(10);
  double committed = 0;
  QObject::connect(&field, &TFltEdit::valueCommitted, [&](double v) { committed = v; });
  QSize size;
  field.BigNumPad = true;
  KeyIn({"ButtonMinus", "Button5", "Buttonp", "Button2"}, &size);
  field.openNumPad();
  EXPECT_DOUBLE_EQ(field.Value(), -5.2);
  EXPECT_DOUBLE_EQ(committed, -5.2);
  EXPECT_EQ(size, QSize(298, 318));

  // Two separators make no number: the field keeps -5.2 and says why.
  KeyIn({"Button5", "Buttonp", "Buttonp", "Button2"});
  field.openNumPad();
  EXPECT_DOUBLE_EQ(field.Value(), -5.2);
  EXPECT_FALSE(field.refusal().isEmpty());

  // Above the maximum: bounded.
  KeyIn({"Button9", "Button9", "Button9"});
  field.openNumPad();
  EXPECT_DOUBLE_EQ(field.Value(), 100);
  EXPECT_TRUE(field.refusal().isEmpty());
}

TEST(NumericFieldWidgets, TheWheelTowardTheOperatorAddsAndReadOnlyFieldsStay) {
  testing::EnsureApplication();
  TFltEditU field;
  field.setValue(250);
  QWheelEvent toward(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
  QApplication::sendEvent(&field, &toward);
  EXPECT_DOUBLE_EQ(field.Value(), 260);
  field.setReadOnly(true);
  QApplication::sendEvent(&field, &toward);
  EXPECT_DOUBLE_EQ(field.Value(), 260);
}

}  // namespace
}  // namespace tresmont
