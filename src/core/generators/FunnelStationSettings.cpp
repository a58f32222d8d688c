// The station's settings as the machine configuration holds them.
#include "config/konfig.h"
#include "generators/skosnyY.h"

namespace tresmont {

// Copies the configuration controls' current values into a plain struct, so later changes to the
// configuration are not seen by a struct already made. supportMax is the upper bound of the
// support thickness field rather than its value. Cutting speed, power, corner pause and display
// unit come from the configuration's own accessors.
FunnelStationSettings FunnelStationSettingsFrom(const TDlgkonfig& k) {
  FunnelStationSettings s;
  s.feuSzybkoscPrzestawcza = k.feuSzybkoscPrzestawcza.Value();
  s.feuKorektaStruny = k.feuKorektaStruny.Value();
  s.feuGruboscPodkladki = k.feuGruboscPodkladki.Value();
  s.supportMax = k.feuGruboscPodkladki.MaxValue();
  s.feuPauzaPrzedCieciem = k.feuPauzaPrzedCieciem.Value();
  s.cbPauzaPoKazdymRuchuCieciaWlasciwego = k.cbPauzaPoKazdymRuchuCieciaWlasciwego.Checked();
  s.cbPozostawObrotyPoCieciu = k.cbPozostawObrotyPoCieciu.Checked();
  s.cbWylaczObrotyGdyBrakAkcji = k.cbWylaczObrotyGdyBrakAkcji.Checked();
  s.feCzasReakcjiNaBezczynnosc = k.feCzasReakcjiNaBezczynnosc.Value();
  s.chkEnablePrinting = k.chkEnablePrinting.Checked();
  s.chkEnablePrinter_1 = k.chkEnablePrinter_1.Checked();
  s.chkEnablePrinter_2 = k.chkEnablePrinter_2.Checked();
  s.chkEnablePrinter_3 = k.chkEnablePrinter_3.Checked();
  s.txtPrnLeft = k.txtPrnLeft.Text();
  s.txtPrnTop = k.txtPrnTop.Text();
  s.txtPrnRight = k.txtPrnRight.Text();
  s.txtIPPort = k.txtIPPort.Text();
  s.txtPrnLabelTemplate = k.txtPrnLabelTemplate.Text();
  s.chkPrnAddPanelPos = k.chkPrnAddPanelPos.Checked();
  s.szybkoscObrobki = k.CuttingSpeed();
  s.work_power = k.WorkPower();
  s.Pauza_w_kacie = k.CornerPause();
  s.DisplayUnit = k.DisplayUnit();
  return s;
}

}  // namespace tresmont
