// The measurement-only certificate on the demo station as a clerk issues it: the demo vehicle
// ABC123 found, clerk and issuer picked, the grid and the checks filled, "Mentés-Nyomtatás"; the
// certificate print (to a PDF here, the preview in the program) reads back the saved values.
// Pictures of the page go to the build folder.
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "InfoWindows.h"
#include "FieldText.h"
#include "QelTest.h"
#include "Report/Printers.h"
#include "RunTool.h"
#include "SeededStation.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TdmStatNox.h"
#include "TestStation.h"
#include "TfrmInfoWin.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "dm_CsakMeres.h"
#include "fra_CsakMeres.h"

namespace {

using ids::Code;

// 2026-12-15 09:00.
int DemoClock(int32_t, uint32_t* seconds) {
  *seconds = 1797321600;
  // The value is 08:00 UTC, which is 09:00 in Central European winter time.
  return 0;
}

// Runs the whole path in one go: pick, fill, save, print to a PDF, then read the PDF's text back.
// The printers, pickers and clock are shared by the process, so they are set up first and reset at
// the end.
TEST(CsakMeresDemo, AClerkIssuesAMeasurementOnlyCertificateForADemoVehicle) {
  vcl::MessageBoxService::Instance().Reset();
  qeltest::DemoStation station;
  // A fixed server clock keeps the dates of the certificate independent of the day the test runs.
  DbHandler::SetServerClock(DemoClock);
  const int32_t connection = station.connection;
  TdmShared shared;
  shared.SetConnection(connection);
  for (int kind : {21, 22, 23}) ASSERT_EQ(0, shared.GetDbHandler()->OpenDb(kind));
  shared.GetDbDescMap().OpenAllTablespaces();
  TdmKdb catalogue(&shared);
  catalogue.Init(true);
  TdmStatNox print;
  print.Init(connection);

  qeltest::TempDir out("csakmeres");
  report::Printers& printers = report::Printers::Instance();
  printers.SetTestPrinters({}, 0, true);
  printers.SetPdfFolder(out.Path("nyomtatas"));
  std::string pdf;
  // The chooser speaks system bytes; the file system takes the name as UTF-8.
  printers.SetPdfFileChooser([&](const std::string& suggested) {
    // Kept for the end of the test, where the PDF is read back; the suggested name itself is
    // returned unchanged.
    pdf = vcl::ToQt(suggested).toStdString();
    return suggested;
  });

  // Takes the place of the vehicle search window, so every search finds the same demo vehicle.
  TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
    id = "00000000000000000000501";
    return 1;
  });
  TdmCsakMeres::SetEmployeePicker([](const std::string& type, std::string& id) {
    // The type asked for decides the person: Code(2) gives the employee ending in 303, every other
    // type the one ending in 301.
    id = type == Code(2) ? "00000000000000000000303" : "00000000000000000000301";
    return 1;
  });
  std::vector<std::string> infos;
  // Information windows are closed as they appear, so none can hold up the run, and their texts
  // are kept for the checks below.
  qeltest::InfoWindowCloser closer;
  closer.Start([&](TfrmInfoWin& w) { infos.push_back(qeltest::InfoText(w)); });

  TdmCsakMeres module(&shared, nullptr);
  module.SetRightCheck([](long) { return true; });
  module.SetCatalogue(&catalogue);
  IssuingServices services;
  std::vector<std::string> printed;
  // Records whether a preview was asked for but always prints without one, because only a real
  // print leaves a PDF to read.
  services.PrintCertificate = [&](const std::string& id, bool preview) {
    printed.push_back(id + (preview ? " preview" : ""));
    print.PrintCertificate(id, false);
  };
  module.SetServices(services);
  {
    // The frame lives in an inner block so that it goes before the module, which its destructor
    // still calls.
    TfraCsakMeres frame(nullptr, &module);
    frame.resize(1280, 760);
    ASSERT_EQ(0, module.Init(true));
    // The same call the module makes after a successful save to start a new form.
    ASSERT_EQ(0, module.Init(false));
    module.aRendszamKeresesExecute();
    ASSERT_EQ("ABC123", vcl::FromQt(frame.lRendszam->text()));
    // The test never picks a format: the petrol sheet must already stand in the box.
    EXPECT_EQ("Benzines igazolólap", frame.cbFormatum->Text());
    module.aUgyintKeresExecute();
    module.aTanadKeresExecute();
    frame.meMunkalapszam->SetText("20261215");
    frame.meKMOraallas->SetText("00084512");
    vcl::TStringGrid& grid = *frame.sgTechnikaiAdatok;
    // Each line holds the factory value, the limit and the measured value of one grid row; two
    // lines stay blank to show that a row without values does not stop the save.
    const std::vector<std::vector<std::string>> rows = {{"60-90", "", "82"},
                                                        {"8-12", "", "10"},
                                                        {"", "", ""},
                                                        {"750-850", "", "800"},
                                                        {"0,0-0,3", "", "0,10"},
                                                        {"100", "", "40"},
                                                        {"2500-3000", "", "2700"},
                                                        {"0,3", "", "0,10"},
                                                        {"0,970-1,030", "", "1,000"},
                                                        {"", "", ""}};
    // Row 0 and column 0 are headings, so grid row 1 takes rows[0]: 60-90, no limit, 82. The
    // shorter of grid and list ends the loop.
    for (int r = 1; r < grid.RowCount() && r <= static_cast<int>(rows.size()); ++r)
      for (int c = 1; c <= 3; ++c) grid.SetCells(c, r, rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]);
    // Image 1 marks a check as passed; with every check passed the subjective rule holds.
    for (int i = 0; i < frame.lvSzemrevetelezes->ItemCount(); ++i) frame.lvSzemrevetelezes->SetSubItemImage(i, 0, 1);
    // Recomputes the actions once everything is filled, as an edit on the page would.
    module.UpdateActions(true);
    frame.show();
    frame.grab().save(QString::fromUtf8(CSAKMERES_TEST_OUTPUT) + "/csakmeres-filled.png");
    ASSERT_TRUE(module.aNyomtat->Enabled()) << (infos.empty() ? "" : infos.back());
    module.aNyomtatExecute();
    // Any window during the save is a failure, and each text is reported, not just the first.
    for (const std::string& info : infos) ADD_FAILURE() << info;
    ASSERT_EQ(1u, printed.size());
    EXPECT_NE(std::string::npos, printed[0].find(" preview"));
    frame.grab().save(QString::fromUtf8(CSAKMERES_TEST_OUTPUT) + "/csakmeres-after.png");
    // The plate is empty because the save ended by starting a new form.
    EXPECT_EQ("", vcl::FromQt(frame.lRendszam->text()));
  }
  // Stays empty if the print never asked for a file name.
  ASSERT_FALSE(pdf.empty());
  // The temporary folder is only for this run, so a copy goes to the build folder, over the one
  // from an earlier run.
  std::filesystem::copy_file(pdf, std::string(CSAKMERES_TEST_OUTPUT) + "/csakmeres.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string txt = out.Path("certificate.txt");
  // The -layout option keeps the text in its place on the page, so values in a table column stay
  // readable as they were printed.
  ASSERT_TRUE(qeltest::RunQuietly("/usr/bin/pdftotext", {"-layout", pdf, txt}));
  std::ifstream in(txt);
  std::stringstream text;
  text << in.rdbuf();
  // The u8 literals fix the expected text as UTF-8 whatever the source encoding; the cast turns
  // them into plain char for the search.
  for (const char8_t* expected : {u8"TANÚSÍTVÁNY", u8"ABC123", u8"2700", u8"750-850", u8"2500-3000", u8"0,970-1,030"}) {
    const std::string wanted(reinterpret_cast<const char*>(expected));
    EXPECT_NE(std::string::npos, text.str().find(wanted)) << wanted << "\n" << text.str();
  }
  // The chooser refers to a local string of this test, so it must not stay installed for a later
  // one.
  printers.SetPdfFileChooser(nullptr);
  printers.SetPdfFolder({});
  printers.SetTestPrinters({});
  TTanusitvanyBase::SetVehiclePicker(nullptr);
  TdmCsakMeres::SetEmployeePicker(nullptr);
  DbHandler::SetServerClock(nullptr);
  delete frmInfoWin;
}

}  // namespace
