/*
 * Implements KonfigMessages for the configuration store. It turns each message's text keys into
 * language-file texts, joins the main text with the free detail, and passes the result to the
 * program's message and question windows together with the program folder. texts_ is only a
 * reference, so the tInterfejs must outlive this object.
 */
#include "gui/config/KonfigMessageBox.h"

#include "gui/app/Komunikat.h"

namespace tresmont {

namespace {
// An empty key gives an empty string without a lookup.
QString Lookup(const tInterfejs& texts, const TextKey& key) {
  return key.empty() ? QString() : QString::fromStdString(texts.dajTxt(key.section, key.key));
}

// The looked-up text comes first and the detail goes on the next line. If either part is empty the
// other is used alone, and if both are empty the body is empty.
QString Body(const tInterfejs& texts, const KonfigMessage& m) {
  const QString text = Lookup(texts, m.text);
  const QString detail = QString::fromStdString(m.detail);
  if (text.isEmpty()) return detail;
  return detail.isEmpty() ? text : text + "\n" + detail;
}
}  // namespace

// Only Kind::Error marks the window as an error.
void KonfigMessageBox::Show(const KonfigMessage& message) {
  PokazKomunikat(&texts_, programDir_, Body(texts_, message), message.kind == KonfigMessage::Kind::Error,
                 Lookup(texts_, message.header));
}

// Returns true only for Ok. No, or any other way of closing the question, gives false.
bool KonfigMessageBox::AskOkNo(const KonfigMessage& question) {
  return PokazPytanie(&texts_, programDir_, Body(texts_, question), MessageButtonSet::OkNo(),
                      Lookup(texts_, question.header)) == ModalResult::Ok;
}

}  // namespace tresmont
