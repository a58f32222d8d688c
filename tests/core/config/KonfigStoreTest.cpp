// The persisted fields of the configuration and its file: order, spellings,
// defaults, round trip, and what loading does with odd files.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "KonfigTestSupport.h"

namespace tresmont {
namespace {

using testing::KonfigFixture;
using testing::ReadAll;
namespace fs = std::filesystem;

// Files written while it lives fail past the given size, as on a full disk.
class FileSizeLimit {
 public:
  // Ignoring SIGXFSZ makes a write past the limit fail with an error, where by default the signal
  // would end the process. Only the soft limit is lowered, from the saved pair.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = saved_;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  // Restores the saved limit before the previous signal handler, so a later write cannot raise the
  // ignored signal.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  // The limits in force before construction.
  rlimit saved_{};
  // The SIGXFSZ handler replaced by SIG_IGN.
  void (*previous_)(int) = nullptr;
};

// One documented field. For choices the range is the item count; a null default means the default
// is not compared.
struct Documented {
  const char* name;
  FieldKind kind;
  const char* defaultText;
  const char* range;  // "" for check boxes and text
};

// Short names keep the table rows to one line each.
constexpr FieldKind F = FieldKind::TFltEdit, U = FieldKind::TFltEditU, C = FieldKind::TCheckBox,
                    R = FieldKind::TRadioGroup, S = FieldKind::TScrollBar, E = FieldKind::TEdit;

// The persisted fields in file order with their defaults and limits.
const Documented kFields[] = {
    {"work_power", F, "3000", "3000 .. 5000"},
    {"CzasRozgrzewania", F, "2000", "0 .. 30000"},
    {"Pauza_w_kacie", F, "200", "0 .. 10000"},
    {"szybkoscObrobki", U, "1000", "20 .. 3000"},
    {"skala", F, "100", "1 .. 1000"},
    {"AddFrame", C, "cbUnchecked", ""},
    {"Srednicamaterialu", U, "500", "0 .. 2000"},
    {"PrzeSpeed", U, "1000", "20 .. 3000"},
    {"il_obr_rys", F, "0", "0 .. 1000"},
    {"ilosckrokow", F, "8", "1 .. 50000"},
    {"dopasujKierunek", C, "cbChecked", ""},
    {"KierunekObrotow", R, "0", "2"},
    {"StolikSwitch", R, "0", "3"},
    {"Wstrzymaj", C, "cbUnchecked", ""},
    {"Heavy", C, "cbUnchecked", ""},
    {"MoveAfter", C, "cbUnchecked", ""},
    {"cbSzybkoscNaProstych", C, "cbUnchecked", ""},
    {"szybkoscNaProstych", U, "1000", "20 .. 3000"},
    {"feuGranicznaDlugoscProstej", U, "50", "10 .. 4000"},
    {"CatDir", R, "0", "3"},
    {"cbCheckForUpdate", C, "cbUnchecked", ""},
    {"Xwrzeciona", U, "12", "-1000 .. 1000"},
    {"Ywrzeciona", U, "730", "0 .. 2000"},
    {"Xstolika", U, "1000", "0 .. 3000"},
    {"Ystolika", U, "250", "0 .. 3000"},
    {"Xnarzedzia", U, "0", "-1000 .. 1000"},
    {"Ynarzedzia", U, "0", "-1000 .. 1000"},
    {"cbZwiekszZakresY", C, "cbUnchecked", ""},
    {"feuWysokoscStoluObrotowego", U, "117", "0 .. 200"},
    {"rgKatObrotu", R, "0", "2"},
    {"fuPlt_accuracy", U, "0.25", "0.05 .. 0.25"},
    {"sbWspSymulacji", S, "0", "0 .. 20"},
    {"feKalibracjaX", F, "0", "-5 .. 5"},
    {"feKalibracjaY", F, "0", "-5 .. 5"},
    {"radiounit", R, "0", "3"},
    {"rgBazowanie", R, "2", "3"},
    {"sbRozdzKrzywychDXF", S, "1", "1 .. 8"},
    {"txtCalibX", E, "1.0000000", ""},
    {"txtCalibY", E, "1.0000000", ""},
    {"txtCalibZ", E, "1.0000000", ""},
    {"chkAbsolutArcPos", C, "cbUnchecked", ""},
    {"chkPowiadomieniePrzedObrotemStolu", C, "cbChecked", ""},
    {"cbZostawObrotyWlaczone", C, "cbUnchecked", ""},
    {"eTypMaszyny", E, "", ""},
    {"fePrzyspieszenie", F, "0", "0 .. 14"},
    {"cbPominCzekanieNaObroty", C, "cbUnchecked", ""},
    {"cbPominOpoznienieStartu", C, "cbUnchecked", ""},
    {"cbWylaczObrotyGdyBrakAkcji", C, "cbUnchecked", ""},
    {"feCzasReakcjiNaBezczynnosc", F, "3", "1 .. 960"},
    {"cbPozostawObrotyPoCieciu", C, "cbUnchecked", ""},
    {"feuSzybkoscPrzestawcza", U, "10000", "100 .. 10000"},
    {"feuKorektaSzerokosci", U, "0", "0 .. 100"},
    {"feuKorektaStruny", U, "0", "0 .. 3"},
    {"feuGruboscPodkladki", U, "0", "0 .. 400"},
    {"feuPauzaPrzedCieciem", F, "0", "0 .. 10000"},
    {"cbPauzaPoKazdymRuchuCieciaWlasciwego", C, "cbUnchecked", ""},
    {"chkEnablePrinting", C, "cbChecked", ""},
    {"txtPrnLabelTemplate", E, "ks_2", ""},
    {"chkEnablePrinter_3", C, "cbChecked", ""},
    {"chkEnablePrinter_2", C, "cbChecked", ""},
    {"chkEnablePrinter_1", C, "cbChecked", ""},
    {"txtPrnLeft", E, nullptr, ""},  // an address of our choice
    {"txtPrnTop", E, nullptr, ""},
    {"txtPrnRight", E, nullptr, ""},
    {"txtIPPort", E, "20000", ""},
    {"chkPrnAddPanelPos", C, "cbUnchecked", ""},
    {"eAppToSwitchPath", E, "", ""},
    {"eAppToSwitchParameters", E, "", ""},
    {"AutoSave", C, "cbChecked", ""},
    {"Mode", R, "0", "6"},
    {"PowerOutput", R, "0", "2"},
};

// Persisted fields must match the table one to one and in order. The file text is exactly one
// "name := value" line with CRLF for each. Lookup by name is exact: a trailing space or different
// case finds nothing.
TEST(KonfigStore, FieldsFollowTheDocumentedTableAndFileOrder) {
  KonfigFixture f;
  std::vector<const KonfigField*> persisted;
  for (const KonfigField* field : f.konfig.Fields())
    if (field->Persisted()) persisted.push_back(field);
  ASSERT_EQ(persisted.size(), std::size(kFields));

  std::string expectedFile;
  for (size_t i = 0; i < persisted.size(); ++i) {
    const auto& doc = kFields[i];
    const KonfigField* field = persisted[i];
    SCOPED_TRACE(doc.name);
    EXPECT_EQ(field->Name(), doc.name);
    EXPECT_EQ(field->Kind(), doc.kind);
    EXPECT_EQ(f.konfig.Field(doc.name), field);
    if (doc.defaultText) {
      EXPECT_EQ(field->ValueText(), doc.defaultText);
    }
    if (doc.kind == R) {
      EXPECT_EQ(std::to_string(static_cast<const KonfigChoice*>(field)->Items().size()), doc.range);
    } else if (doc.kind != C && doc.kind != E) {
      EXPECT_EQ(field->RangeText(), doc.range);
    }
    expectedFile += std::string(doc.name) + " := " + field->ValueText() + "\r\n";
  }
  EXPECT_EQ(f.konfig.KonfigText(), expectedFile);
  EXPECT_EQ(f.konfig.Field("skala "), nullptr);
  EXPECT_EQ(f.konfig.Field("Skala"), nullptr);
}

// Every persisted field moved off its default.
void ChangeEverything(TDlgkonfig& k) {
  // Fields that are not persisted are skipped, so their limits never matter here.
  for (KonfigField* field : k.Fields()) {
    if (!field->Persisted()) continue;
    if (auto* n = dynamic_cast<KonfigNumber*>(field)) {
      const double lo = n->MinValue(), hi = n->MaxValue();
      // 37% across the range, or 61% if that lands on the default: skala 1 to 1000 gives 1 + 999 ×
      // 0.37 = 370.63.
      double v = lo + (hi - lo) * 0.37;
      if (v == n->DefaultValue()) v = lo + (hi - lo) * 0.61;
      n->SetValue(v);
    } else if (auto* c = dynamic_cast<KonfigCheck*>(field)) {
      // A checked box becomes grayed and any other state becomes checked, so the value always
      // leaves the default.
      c->SetState(c->Checked() ? CheckState::Grayed : CheckState::Checked);
    } else if (auto* r = dynamic_cast<KonfigChoice*>(field)) {
      // Moves to the last item, or to item 0 when already on the last.
      r->SetItemIndex(int(r->Items().size()) - 1 == r->ItemIndex() ? 0 : int(r->Items().size()) - 1);
    } else if (auto* s = dynamic_cast<KonfigSlider*>(field)) {
      s->SetPosition(s->Position() == s->Max() ? s->Min() : s->Max());
    } else if (auto* e = dynamic_cast<KonfigEdit*>(field)) {
      // The text carries the field name, a separator and bytes above 0x7F, so the separator split
      // and byte handling are exercised.
      e->SetText("zmiana " + field->Name() + " := \xC4\x85");
    }
  }
}

TEST(KonfigStore, EveryFieldSurvivesSaveAndLoad) {
  KonfigFixture a;
  ChangeEverything(a.konfig);
  // Shaped wire on the plain family: work power must fit 0 .. 12.
  a.konfig.ApplyPowerLimits();
  a.konfig.work_power.SetValue(7.5);
  for (const KonfigField* field : a.konfig.Fields())
    if (field->Persisted()) {
      EXPECT_NE(field->ValueText(), field->DefaultText()) << field->Name();
    }

  const fs::path file = a.folder.path() / "machine.tcf";
  // False means the file was written.
  ASSERT_FALSE(a.konfig.SaveKonfig(file));

  KonfigFixture b;
  const auto result = b.konfig.LoadKonfig(file);
  EXPECT_EQ(result.status, KonfigLoadStatus::Read);
  // Every persisted field's line is applied and none fails to convert.
  EXPECT_EQ(result.linesApplied, int(std::size(kFields)));
  EXPECT_EQ(result.linesSkipped, 0);
  for (size_t i = 0; i < a.konfig.Fields().size(); ++i) {
    const KonfigField* x = a.konfig.Fields()[i];
    if (x->Persisted()) {
      EXPECT_EQ(b.konfig.Fields()[i]->ValueText(), x->ValueText()) << x->Name();
    }
  }
  EXPECT_EQ(ReadAll(file), a.konfig.KonfigText());
  EXPECT_TRUE(b.messages.shown.empty());
}

TEST(KonfigStore, OneLineFileChangesOnlyThatField) {
  KonfigFixture f;
  f.konfig.szybkoscObrobki.SetValue(1500);
  const auto before = f.konfig.KonfigText();
  // Only the named field changes; restoring skala gives the earlier text back exactly.
  f.konfig.ApplyKonfigText("skala := 150\r\n");
  EXPECT_EQ(f.konfig.skala.Value(), 150);
  f.konfig.skala.SetValue(100);
  EXPECT_EQ(f.konfig.KonfigText(), before);
}

TEST(KonfigStore, LinesAreReadInAnyOrderAndOddLinesArePassedOver) {
  KonfigFixture f;
  // LF, CR and CRLF all end a line. Unknown names and lines without the exact separator are passed
  // over without counting. Only the one value that fails to convert is counted as skipped, and
  // that field keeps its default.
  const auto result = f.konfig.ApplyKonfigText(
      "Mode := 3\n"
      "Unknown := 5\r"
      "skala:=150\r\n"
      "\r\n"
      "szybkoscObrobki := fast\r\n"  // does not convert: skipped, loading goes on
      "txtPrnLabelTemplate := etykieta := 2\r\n"
      "Pauza_w_kacie := 0,5\r\n"  // written on a comma locale
      "CzasRozgrzewania := 1500 ms\r\n"
      "AddFrame := yes\r\n"
      "skala := 120\r\n"
      "skala := 130\r\n"  // the last line of a name wins
      "feuRozstawramion := 77\r\n"
      "radiounit := 1");
  EXPECT_EQ(f.konfig.Mode.ItemIndex(), 3);
  EXPECT_EQ(f.konfig.szybkoscObrobki.Value(), 1000);
  EXPECT_EQ(f.konfig.txtPrnLabelTemplate.Text(), "etykieta := 2");
  EXPECT_EQ(f.konfig.Pauza_w_kacie.Value(), 0.5);
  EXPECT_EQ(f.konfig.CzasRozgrzewania.Value(), 1500);
  EXPECT_FALSE(f.konfig.AddFrame.Checked());
  EXPECT_EQ(f.konfig.skala.Value(), 130);
  EXPECT_EQ(f.konfig.radiounit.ItemIndex(), 1);
  EXPECT_EQ(result.linesSkipped, 1);
  // Controller-memory fields can be named in a file but never appear in one.
  EXPECT_EQ(f.konfig.feuRozstawramion.Value(), 77);
  for (const char* name :
       {"feuRozstawramion", "feuKorektaSzerokosciSilownik", "feuSrednicaKol", "feuStolik_Yf"})
    EXPECT_EQ(f.konfig.KonfigText().find(name), std::string::npos) << name;
}

// Empty, binary, NUL and newline-only text leave every field at its default. A 3 MiB line (3 << 20
// bytes) is kept whole, and the line after it is still applied.
TEST(KonfigStore, HostileFilesNeverBreakTheStore) {
  KonfigFixture f;
  const auto defaults = f.konfig.KonfigText();
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(char((i * 131) & 0xFF));
  const std::string longLine = "txtPrnTop := " + std::string(3 << 20, 'x');
  for (const std::string& text : {std::string(), binary, std::string("\0\0\0", 3), std::string(5000, '\n')}) {
    f.konfig.ApplyKonfigText(text);
    EXPECT_EQ(f.konfig.KonfigText(), defaults);
  }
  f.konfig.ApplyKonfigText(longLine + "\r\nskala := 5");
  EXPECT_EQ(f.konfig.txtPrnTop.Text().size(), size_t(3 << 20));
  EXPECT_EQ(f.konfig.skala.Value(), 5);
}

TEST(KonfigStore, MissingFileIsReportedAndCreatedWithCurrentValues) {
  KonfigFixture f;
  f.konfig.skala.SetValue(250);
  const fs::path file = f.folder.path() / "nowy.tcf";
  // A missing file is created with the values already held, such as skala 250, after an
  // information notice that names the path.
  const auto result = f.konfig.LoadKonfig(file);
  EXPECT_EQ(result.status, KonfigLoadStatus::Created);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].kind, KonfigMessage::Kind::Information);
  EXPECT_EQ(f.messages.shown[0].header.section, "Configuration");
  EXPECT_EQ(f.messages.shown[0].header.key, "brakKonfiga");
  EXPECT_EQ(f.messages.shown[0].detail, file.string());
  EXPECT_EQ(ReadAll(file), f.konfig.KonfigText());
  EXPECT_NE(ReadAll(file).find("skala := 250\r\n"), std::string::npos);
  EXPECT_FALSE(f.konfig.ladowanie);
  EXPECT_FALSE(result.saveError);

  // A folder that does not exist: reported twice, values kept.
  RecordedKonfigMessages messages;
  NoControllerFacts facts;
  TDlgkonfig k(f.folder.path(), facts, messages);
  // The folder is missing, so creation fails. That gives a second notice, saveError is set, and
  // the values match a fresh store.
  const auto nowhere = k.LoadKonfig(f.folder.path() / "brak" / "x.tcf");
  EXPECT_EQ(nowhere.status, KonfigLoadStatus::Created);
  EXPECT_TRUE(nowhere.saveError);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text.key, "nieMoznaUtworzycPliku");
  EXPECT_EQ(k.KonfigText(), TDlgkonfig(f.folder.path(), facts, messages).KonfigText());
}

TEST(KonfigStore, FailedWriteKeepsTheOldFileAndIsReported) {
  KonfigFixture f;
  const fs::path file = f.folder.path() / "Tresmont.tcf";
  ASSERT_FALSE(f.konfig.SaveKonfig(file));
  const auto old = ReadAll(file);
  // An 8192-byte value makes the file larger than the 1024-byte limit below.
  f.konfig.txtPrnTop.SetText(std::string(8192, 'x'));
  {
    // A disk that fills up half-way through the file.
    FileSizeLimit limit(1024);
    // True reports the failed save.
    EXPECT_TRUE(f.konfig.SaveKonfig(file));
  }
  EXPECT_EQ(ReadAll(file), old);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].kind, KonfigMessage::Kind::Error);
  EXPECT_EQ(f.messages.shown[0].text.section, "Universal");
  EXPECT_EQ(f.messages.shown[0].text.key, "nieMoznaUtworzycPliku");
  EXPECT_EQ(f.messages.shown[0].detail, file.string());
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(f.folder.path())) left.push_back(e.path());
  // Only the target remains in the folder, so no partial file is left beside it.
  EXPECT_EQ(left, std::vector<fs::path>{file});
}

TEST(KonfigStore, UnreadableFileLeavesFieldsAndIsReported) {
  KonfigFixture f;
  f.konfig.skala.SetValue(321);
  // A folder where the file should be cannot be read as one.
  const fs::path notAFile = f.folder.path() / "folder.tcf";
  // A folder at the file's path cannot be read; the fields keep their values and the folder is
  // left in place.
  fs::create_directories(notAFile);
  const auto result = f.konfig.LoadKonfig(notAFile);
  EXPECT_EQ(result.status, KonfigLoadStatus::Failed);
  EXPECT_EQ(f.konfig.skala.Value(), 321);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.key, "zbioruNieMoznaOtworzyc");
  EXPECT_TRUE(fs::is_directory(notAFile));
}

TEST(KonfigStore, DerivedValuesFollowTheirFields) {
  KonfigFixture f;
  auto& k = f.konfig;
  // 500 holds until start-up or OK refreshes it, even after text is applied.
  EXPECT_EQ(k.HeatUpTime(), 500);  // built in until the first load
  EXPECT_EQ(k.DxfCurveStep(), 2.0);
  k.ApplyKonfigText(
      "CzasRozgrzewania := 1250.5\r\nfuPlt_accuracy := 0.1\r\nsbRozdzKrzywychDXF := 8\r\n"
      "cbZwiekszZakresY := cbChecked\r\nfeuWysokoscStoluObrotowego := 116.5\r\nradiounit := 2\r\n");
  EXPECT_EQ(k.HeatUpTime(), 500);  // only start-up and OK refresh these
  k.RefreshDerived();
  // 1250.5 rounds to the even 1250. Accuracy 0.1 gives 4 and the default 0.25 gives 10. Slider 8
  // gives 0.25 where its default 1 gives 2.0. Height 116.5 gives 116.
  EXPECT_EQ(k.HeatUpTime(), 1250);  // halves to the even neighbour
  EXPECT_EQ(k.JoinTolerance(), 4);
  EXPECT_EQ(k.DxfCurveStep(), 0.25);
  EXPECT_EQ(k.YRangeExtension(), 116);
  // The display unit changes only on deactivation, here from 0 to 2.
  EXPECT_EQ(k.DisplayUnit(), 0);  // follows the unit at start-up and deactivation
  k.Deactivate();
  EXPECT_EQ(k.DisplayUnit(), 2);
  k.cbZwiekszZakresY.SetChecked(false);
  k.RefreshDerived();
  // Unchecking cbZwiekszZakresY drops the extension to 0.
  EXPECT_EQ(k.YRangeExtension(), 0);
}

TEST(KonfigStore, LoadRefreshesRotaryDeviceAndTheWireOutputFlag) {
  KonfigFixture f;
  const auto file = f.folder.write("t.tcf", "StolikSwitch := 1\r\ncbZwiekszZakresY := cbChecked\r\n");
  f.konfig.ZmienioneWyjscie = false;
  // Unlike ApplyKonfigText, LoadKonfig refreshes the rotary device and Y extension (the 117
  // default height) and marks the output changed.
  f.konfig.LoadKonfig(file);
  EXPECT_EQ(f.konfig.RotaryDevice(), 1);
  EXPECT_EQ(f.konfig.YRangeExtension(), 117);
  EXPECT_TRUE(f.konfig.ZmienioneWyjscie);
}

TEST(KonfigStore, WhatIsNoConfigurationIsNeitherReadNorWrittenOver) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> make;
    bool notKonfig;
  };
  // A drawing is readable but not a configuration. A pipe and a folder cannot be read. Opening a
  // FIFO for reading blocks until a writer appears, so the pipe case also checks that loading
  // returns instead of waiting.
  const Case cases[] = {
      {"a drawing",
       [](const fs::path& d) {
         std::ofstream(d / "drawing.tcf") << "IN;SP1;PA0,0;PD400,0;";
         return d / "drawing.tcf";
       },
       true},
      {"a pipe",
       [](const fs::path& d) {
         EXPECT_EQ(::mkfifo((d / "pipe.tcf").c_str(), 0600), 0);
         return d / "pipe.tcf";
       },
       false},
      {"a folder", [](const fs::path& d) { return d; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KonfigFixture f;
    f.konfig.skala.SetValue(150);
    const fs::path file = c.make(f.folder.path());
    const bool regular = fs::is_regular_file(file);
    // Only a regular file has contents to compare afterwards.
    const std::string before = regular ? ReadAll(file) : "";
    const auto result = f.konfig.LoadKonfig(file);
    EXPECT_EQ(result.status, KonfigLoadStatus::Failed);
    EXPECT_EQ(result.notKonfig, c.notKonfig);
    EXPECT_EQ(f.konfig.skala.Value(), 150);
    if (regular) {
      EXPECT_EQ(ReadAll(file), before);
    }
    ASSERT_EQ(f.messages.shown.size(), 1u);
    // Text that is not a configuration gets its own notice; anything unreadable gets the
    // cannot-open notice.
    EXPECT_EQ(f.messages.shown[0].text.key, c.notKonfig ? "toNieKonfiguracja" : "zbioruNieMoznaOtworzyc");
  }
}

}  // namespace
}  // namespace tresmont
