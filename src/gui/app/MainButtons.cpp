// The big-button bar, the additional-functions panel and the status bar.
#include <QAction>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

#include "gui/app/FlowLayout.h"
#include "gui/app/MainForm.h"
#include "gui/app/StatusBarPanels.h"

namespace tresmont {

namespace {

// Side of each square big button in pixels; its caption is wrapped to 72 px (80 - 8).
constexpr int kBigButton = 80;
// Each additional-function button is 207 x 120 px; its caption is wrapped to 195 px (207 - 12).
constexpr QSize kFunctionButton(207, 120);

// Breaks a caption into lines of at most width characters at blanks.
QString Wrap(const QString& text, int width) {
  // Counts characters, not pixels. Example with width 10: "Open folder of job files" becomes
  // "Open", "folder of", "job files". A word longer than width gets a line of its own, and empty
  // text gives an empty string.
  QStringList lines;
  QString line;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
      lines << line;
      line.clear();
    }
    line += (line.isEmpty() ? "" : " ") + word;
  }
  if (!line.isEmpty()) lines << line;
  return lines.join('\n');
}

// Breaks a caption at blanks so that no line is wider than width pixels in
// font; a single word that is too wide stays whole.
QString WrapToWidth(const QString& text, const QFont& font, int width) {
  const QFontMetrics fm(font);
  QStringList lines;
  QString line;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    // Ampersands are left out of the measurement.
    if (!line.isEmpty() && fm.horizontalAdvance(QString(longer).remove('&')) > width) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join('\n');
}

}  // namespace

QToolButton* TMainForm::addBigButton(const char* name, const QString& caption, Glyph glyph,
                                     std::function<void()> onClick) {
  // The button is not put into a layout here; buildBigButtons places it.
  auto* b = new QToolButton(pPrzyciskiDuze_);
  b->setObjectName(name);
  b->setText(WrapToWidth(caption, pPrzyciskiDuze_->font(), kBigButton - 8));
  b->setIcon(GlyphIcon(glyph));
  b->setIconSize(QSize(40, 40));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setFixedSize(kBigButton, kBigButton);
  // NoFocus keeps a click from taking the keyboard focus.
  b->setFocusPolicy(Qt::NoFocus);
  connect(b, &QToolButton::clicked, this, std::move(onClick));
  // Kept by name in buttons_ as well as parented to the bar.
  buttons_.insert(name, b);
  return b;
}

QToolButton* TMainForm::addFunctionButton(const char* name, const QString& caption, Glyph glyph,
                                          std::function<void()> onClick) {
  // The scroll area's content widget must exist already; buildAdditionalFunctions sets it before
  // adding any button.
  QWidget* content = ScrollBoxFunkcjeDodatkowe_->widget();
  auto* b = new QToolButton(content);
  b->setObjectName(name);
  // Captions that do not fit one line are wrapped like the long ones.
  b->setIcon(GlyphIcon(glyph));
  b->setIconSize(QSize(48, 48));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setFixedSize(kFunctionButton);
  b->setFocusPolicy(Qt::NoFocus);
  QFont f = b->font();
  f.setPointSize(10);
  b->setFont(f);
  // Captions that do not fit one line are wrapped like the long ones.
  b->setText(caption.contains('\n') ? caption : WrapToWidth(caption, f, kFunctionButton.width() - 12));
  // Each one hides the panel first, then does what its menu item does.
  connect(b, &QToolButton::clicked, this, [this, onClick = std::move(onClick)] {
    SpeedFunkcjeDodHide();
    onClick();
  });
  // The layout is the one buildAdditionalFunctions created on the content widget.
  content->layout()->addWidget(b);
  buttons_.insert(name, b);
  return b;
}

void TMainForm::follow(QToolButton* button, const char* item, bool followVisible) {
  QAction* a = actions_.value(item);
  // Copies the menu action's enabled state, and its visibility only when followVisible is set,
  // onto the button.
  auto sync = [button, a, followVisible] {
    button->setEnabled(a->isEnabled());
    if (followVisible) button->setVisible(a->isVisible());
  };
  connect(a, &QAction::changed, button, sync);
  // QAction::changed fires only on later changes, so the current state is copied once here.
  sync();
}

void TMainForm::buildBigButtons() {
  auto* row = new QHBoxLayout(pPrzyciskiDuze_);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(2);
  pPrzyciskiDuze_->setAutoFillBackground(true);
  // The action is looked up by name when the button is clicked, not when it is built.
  auto trigger = [this](const char* item) { return [this, item] { actions_[item]->trigger(); }; };
  QFont small = font();
  small.setPointSize(8);
  // The smaller font is set before any button is made, because WrapToWidth measures captions in
  // the bar's font.
  pPrzyciskiDuze_->setFont(small);

  // The big buttons share the captions of their menu items.
  follow(addBigButton("OpenBtn", Txt("Main_window", "FileOpenItem.Caption"), Glyph::Open,
                      trigger("FileOpenItem")),
         "FileOpenItem");
  follow(addBigButton("SpeedSymulacja", Txt("Main_window", "Symulacja.Caption"), Glyph::Simulation,
                      trigger("Symulacja")),
         "Symulacja");
  follow(addBigButton("SpeedStart", Txt("Main_window", "Start1.Caption"), Glyph::Start, trigger("Start1")),
         "Start1");
  // Stop, Continue, manual control and the rest below are not tied to a menu action's state.
  addBigButton("SpeedStop", Txt("Main_window", "Wstrzymaj1.Caption"), Glyph::Stop, trigger("Wstrzymaj1"));
  addBigButton("Skont", Txt("Main_window", "Kontynuacja1.Caption"), Glyph::Continue, trigger("Kontynuacja1"));
  addBigButton("SpeedSterowanie", Txt("Main_window", "sterowanie.Caption"), Glyph::ManualControl,
               trigger("sterowanie"));
  addBigButton("SpeedKonfig", Txt("Main_window", "Konfiguracja.Caption"), Glyph::Configuration,
               trigger("Konfiguracja"));
  addBigButton("SpeedFunkcjeDod", Txt("Main_window", "SpeedFunkcjeDod.Caption"), Glyph::MoreFunctions,
               [this] { SpeedFunkcjeDodClick(); });
  addBigButton("SpeedPaneleDach", Txt("Main_window", "SpeedPaneleDach.Caption"), Glyph::RoofPanels,
               [this] { runCommand("miCiecieSkosowZobrotem"); });
  addBigButton("sbSwitchApp", Txt("Main_window", "sbSwitchApp.Caption"), Glyph::SwitchApp,
               [this] { sbSwitchAppClick(); });
  addBigButton("sbMinimize", Txt("Main_window", "sbMinimize.Caption"), Glyph::Minimize,
               [this] { sbMinimizeClick(); });
  // sbClose does not exist yet at this point, so it is not in this list; it is added after the
  // stretch, which pushes it to the right end of the bar.
  for (QToolButton* b : pPrzyciskiDuze_->findChildren<QToolButton*>()) row->addWidget(b);
  row->addStretch(1);
  row->addWidget(addBigButton("sbClose", Txt("Main_window", "FileExitItem.Caption"), Glyph::Close,
                              [this] { sbCloseClick(); }));

  // A right click on the bar opens this menu; its one item switches the buttons between flat and
  // raised.
  auto* flat = new QMenu(this);
  flat->setObjectName("pmFlat");
  QAction* toggle = flat->addAction(Txt("Main_window", "pmiFlatSpeedButtonPrzyciski.Caption"));
  toggle->setObjectName("pmiFlatSpeedButtonPrzyciski");
  connect(toggle, &QAction::triggered, this, [this] { toggleFlat(pPrzyciskiDuze_); });
  pPrzyciskiDuze_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(pPrzyciskiDuze_, &QWidget::customContextMenuRequested, this,
          [this, flat](const QPoint& at) { flat->popup(pPrzyciskiDuze_->mapToGlobal(at)); });
}

void TMainForm::buildAdditionalFunctions() {
  // The panel is created as a sibling of the MDI area, in the same parent widget, rather than
  // inside it.
  ScrollBoxFunkcjeDodatkowe_ = new QScrollArea(mdi_->parentWidget());
  ScrollBoxFunkcjeDodatkowe_->setObjectName("ScrollBoxFunkcjeDodatkowe");
  // With widgetResizable the content widget follows the scroll area's width, so the buttons can
  // reflow.
  ScrollBoxFunkcjeDodatkowe_->setWidgetResizable(true);
  ScrollBoxFunkcjeDodatkowe_->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  content->setObjectName("pFunkcjeDodatkowe");
  content->setAutoFillBackground(true);
  QPalette pal = content->palette();
  pal.setColor(QPalette::Window, QColor(236, 242, 249));
  content->setPalette(pal);
  auto* flow = new FlowLayout(content, 8);
  flow->setContentsMargins(12, 12, 12, 12);
  ScrollBoxFunkcjeDodatkowe_->setWidget(content);
  content->installEventFilter(this);  // a click on the background hides the panel

  auto trigger = [this](const char* item) { return [this, item] { actions_[item]->trigger(); }; };
  addFunctionButton("sbPaneleDachowe", Txt("Main_window", "sbPaneleDachowe.Caption"), Glyph::RoofPanels,
                    [this] { runCommand("miCiecieSkosowZobrotem"); });
  addFunctionButton("sbPaneleAutomat", Txt("Main_window", "sbPaneleAutomat.Caption"), Glyph::PanelGenerator,
                    trigger("miPaneleAutomat"));
  follow(addFunctionButton("sbDuplikujPlt", Txt("Main_window", "sbDuplikujPlt.Caption"), Glyph::Duplicate,
                           trigger("miDuplikujPlt")),
         "miDuplikujPlt");
  follow(addFunctionButton("sbProjektyWielowarstwowe", Txt("Main_window", "sbProjektyWielowarstwowe.Caption"),
                           Glyph::MultiLayer, trigger("miProjektyWielowarstwowe")),
         "miProjektyWielowarstwowe");
  addFunctionButton("sbAbout", Txt("Main_window", "sbAbout.Caption"), Glyph::About, trigger("HelpAboutItem"));
  follow(addFunctionButton("sbInstrObslugi", Txt("Main_window", "sbInstrObslugi.Caption"), Glyph::UserManual,
                           trigger("miInstrObslugi")),
         "miInstrObslugi", true);
  follow(addFunctionButton("sbPrzyklady", Txt("Main_window", "sbPrzyklady.Caption"), Glyph::Samples,
                           trigger("miPrzyklady")),
         "miPrzyklady", true);
  follow(addFunctionButton("sbKatalog", Txt("Main_window", "sbKatalog.Caption"), Glyph::Catalogue,
                           trigger("miKatalog")),
         "miKatalog", true);
  // Wrap inserts line breaks only when the caption is longer than 27 characters; a shorter caption
  // has no line break and so is wrapped by pixel width in addFunctionButton.
  addFunctionButton("sbPodgladDziennikow", Wrap(Txt("Main_window", "sbPodgladDziennikow.Caption"), 27),
                    Glyph::LogViewer, trigger("miPodgladDziennikow"));
  follow(addFunctionButton("sbOtworzFolderPlikowZadan",
                           Wrap(Txt("Main_window", "sbOtworzFolderPlikowZadan.Caption"), 27),
                           Glyph::XmlFolder, trigger("miOtworzFolderPlikowZadan")),
         "miOtworzFolderPlikowZadan", true);
  addFunctionButton("sbImportFromDadoROZ", Wrap(Txt("Main_window", "sbImportFromDadoROZ.Caption"), 27),
                    Glyph::Import, [this] { runCommand("sbImportFromDadoROZ"); });
  // The caption joins the Window menu's caption and its Close All item, separated by ": ".
  follow(
      addFunctionButton("sbCloseAll",
                        Txt("Main_window", "Window1.Caption") + ": " + Txt("Main_window", "CloseAll.Caption"),
                        Glyph::CloseAll, trigger("CloseAll")),
      "CloseAll");

  auto* flat = new QMenu(this);
  QAction* toggle = flat->addAction(Txt("Main_window", "pmiFlatSpeedButtonFunkcjeDod.Caption"));
  toggle->setObjectName("pmiFlatSpeedButtonFunkcjeDod");
  connect(toggle, &QAction::triggered, this, [this] { toggleFlat(ScrollBoxFunkcjeDodatkowe_); });
  content->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(content, &QWidget::customContextMenuRequested, this,
          [content, flat](const QPoint& at) { flat->popup(content->mapToGlobal(at)); });
  // The panel starts hidden.
  ScrollBoxFunkcjeDodatkowe_->hide();
}

void TMainForm::toggleFlat(QWidget* container) {
  // findChildren searches all descendants, so for the scroll area this reaches the buttons inside
  // its content widget. Each button's autoRaise is flipped on its own, so buttons that differ stay
  // different.
  for (QToolButton* b : container->findChildren<QToolButton*>()) b->setAutoRaise(!b->autoRaise());
}

void TMainForm::buildStatusBar() {
  statusBar_ = new TStatusBarPanels(this);
  setStatusBar(statusBar_);
}

}  // namespace tresmont
