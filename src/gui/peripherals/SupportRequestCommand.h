#pragma once
// "Error notification": the support request page, written to the data
// folder and opened in the desktop's default browser.
#include <QString>
#include <functional>

namespace tresmont {

class ControllerLink;
class TDlgkonfig;
class TMainForm;

// link may be nullptr (no controller). open shows the written page; empty:
// the desktop's URL opener.
void InstallSupportRequest(TMainForm& form, TDlgkonfig& konfig, ControllerLink* link,
                           std::function<bool(const QString& page)> open = {});

}  // namespace tresmont
