// The vehicle frame offscreen: the fields of the shown vehicle, the editable controls by mode,
// the toolbar's actions by rights, the fuel and class lists rebuilt by clicks, and the number
// edits' own check.
#include "TfrGepjarmu.h"

#include <gtest/gtest.h>

#include <memory>

#include <QPushButton>
#include <QTest>

#include "Typing.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "VehicleStation.h"

using masterdata::Text;

namespace {

// A mask that keeps its literals pads the value with blanks to its length.
std::string Trimmed(const std::string& text) {
  // Only blanks at the end are cut: "ABC123  " has its last other character at 5, so 6 characters
  // are kept. A text of blanks alone finds none and gives an empty string.
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Fixture for the vehicle frame, with all vehicle rights held at the start. Tests take a right
// away by erasing its number from held, run the module's actions directly or send keys, and then
// compare widgets, module input and the stored row.
class VehicleFrame : public mdtest::VehicleStation {
protected:
  void SetUp() override {
    VehicleStation::SetUp();
    OpenVehicles();
    // A fatal failure inside OpenVehicles only leaves that function, so it has to be asked for
    // here before going on to build the frame.
    if (HasFatalFailure()) return;
    HoldAllVehicleRights();
    home = std::make_unique<QWidget>();
    // The parent widget owns the frame, which is why this pointer is raw and only home is reset.
    frame = new TfrGepjarmu(home.get(), shared.get());
    dm = frame->Module();
    dm->SetRightCheck(VehicleRights());
    dm->Refresh(true);
    home->show();
  }
  void TearDown() override {
    // Destroys the frame while the station's shared data it was given is still there. After an
    // early return from SetUp home is null and the reset does nothing.
    home.reset();
    VehicleStation::TearDown();
  }
  // The enabled and visible states are worked out when an action is updated, so the tests call
  // this after a change of mode or rights and before they read those states.
  void UpdateActions() {
    for (vcl::TAction* a : {dm->DataSetFirst1, dm->DataSetInsert1, dm->DataSetEdit1, dm->DataSetPost1,
                            dm->DataSetCancel1, dm->DataSetDelete1, dm->FindGepjarmu1, dm->aUgyfelkeres})
      a->Update();
  }
  std::unique_ptr<QWidget> home;
  TfrGepjarmu* frame = nullptr;
  TdmGepjarmu* dm = nullptr;
};

TEST_F(VehicleFrame, ShowsTheFirstVehicleWithItsOwnerAndLists) {
  // Mask edits are compared through Trimmed because of their padding; the plain edits are compared
  // as they are.
  EXPECT_EQ("ABC123", Trimmed(frame->meRendszam->Text()));
  EXPECT_EQ("VIN0001", frame->eAlvazszam->Text());
  EXPECT_EQ("2010", frame->eGyartEv->Text());
  EXPECT_EQ("2010.03.15", frame->eForgalombahelyez->EditText());
  EXPECT_EQ("Alfa Kft.", frame->eTulaj->Text());
  EXPECT_EQ("Budapest", frame->eHelyseg->Text());
  EXPECT_EQ("Benzin", frame->cbHajtoanyag->Text());
  EXPECT_EQ("4 Euro 4", frame->cbKVO->Text());
  EXPECT_EQ("11 Befecskendezéses", frame->cbKivitel->Text());
  EXPECT_EQ("Normál", frame->cbUzem->Text());
  EXPECT_EQ(3, frame->cbHajtoanyag->ItemCount());
  EXPECT_EQ("1700", Trimmed(frame->meLbbTomeg->Text()));
}

TEST_F(VehicleFrame, EditingSwitchesTheEditableControlsAndNotMakeOrType) {
  EXPECT_FALSE(frame->meRendszam->isEnabled());
  EXPECT_FALSE(frame->eModel->isEnabled());
  UpdateActions();
  EXPECT_TRUE(dm->DataSetEdit1->Enabled());
  EXPECT_FALSE(dm->DataSetPost1->Enabled());
  dm->DataSetEdit1->Execute();
  UpdateActions();
  // The list type is spelled out because the controls are of different classes, and no common
  // element type could be deduced from them.
  for (QWidget* w : std::initializer_list<QWidget*>{frame->meRendszam, frame->eModel, frame->cbHajtoanyag,
                                                    frame->mePower, frame->bTulajkeres, frame->eForgalombahelyez})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // Make, type, their codes and the owner's name stay locked even while editing.
  for (QWidget* w : std::initializer_list<QWidget*>{frame->eGyartmany, frame->eTipus, frame->eGyartmanykod,
                                                    frame->eTipuskod, frame->eTulaj})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(dm->DataSetPost1->Enabled());
  // While editing, moving to another vehicle and searching for one are off, but the customer
  // search stays on so that an owner can be chosen.
  EXPECT_FALSE(dm->DataSetFirst1->Enabled());
  EXPECT_FALSE(dm->FindGepjarmu1->Enabled());
  EXPECT_TRUE(dm->aUgyfelkeres->Enabled());

  // The model can be typed into; the typed text reaches the module and is saved.
  frame->eModel->setFocus();
  frame->eModel->selectAll();
  mdtest::TypeText(frame->eModel, "Gépelt");
  // Checked before the save, so a break between the edit and the module is told apart from one
  // between the module and the database.
  EXPECT_EQ("Gépelt", dm->Input().model);
  dm->DataSetPost1->Execute();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ("Gépelt", Text(StoredVehicle("G1").GJ_MODELL));
  EXPECT_FALSE(frame->eModel->isEnabled());
}

TEST_F(VehicleFrame, AUserWithoutTheSaveRightCanOpenButNotSave) {
  // Without 54 the save is off but the edit can still be cancelled. With 55 gone as well, cancel
  // is off too and delete is no longer shown.
  held.erase(54);
  dm->DataSetEdit1->Execute();
  UpdateActions();
  EXPECT_FALSE(dm->DataSetPost1->Enabled());
  EXPECT_TRUE(dm->DataSetCancel1->Enabled());
  held.erase(55);
  UpdateActions();
  EXPECT_FALSE(dm->DataSetCancel1->Enabled());
  EXPECT_FALSE(dm->DataSetDelete1->Visible());
}

TEST_F(VehicleFrame, ChoosingAnotherFuelRebuildsTheClassListAndAClassItsDependants) {
  dm->DataSetEdit1->Execute();
  frame->cbHajtoanyag->setFocus();
  // One step down from Benzin. The new fuel replaces the class list at once, and the old class is
  // dropped.
  QTest::keyClick(frame->cbHajtoanyag, Qt::Key_Down);  // Dízel
  EXPECT_EQ("Dízel", frame->cbHajtoanyag->Text());
  ASSERT_EQ(1, frame->cbKVO->ItemCount());
  EXPECT_EQ("5 Euro 5", frame->cbKVO->ItemText(0));
  // Nothing is selected even though only one class is left; the user has to choose it.
  EXPECT_EQ(-1, frame->cbKVO->ItemIndex());
  // The engine list waits for a class.
  EXPECT_EQ("11 Befecskendezéses", frame->cbKivitel->ItemText(0));
  frame->cbKVO->setFocus();
  // From no selection, Down takes the first entry. Only this choice refills the engine and
  // classification lists.
  QTest::keyClick(frame->cbKVO, Qt::Key_Down);
  EXPECT_EQ("5 Euro 5", frame->cbKVO->Text());
  ASSERT_EQ(1, frame->cbKivitel->ItemCount());
  EXPECT_EQ("21 Common rail", frame->cbKivitel->ItemText(0));
  ASSERT_EQ(1, frame->cbUzem->ItemCount());
  EXPECT_EQ("Dízel-normál", frame->cbUzem->ItemText(0));
  // The module holds list positions counted from 0: Dízel is 1 and the only class is 0.
  EXPECT_EQ(1, dm->Input().fuel);
  EXPECT_EQ(0, dm->Input().cls);
  EXPECT_FALSE(dm->CanPost()) << "engine and classification are not chosen yet";
}

TEST_F(VehicleFrame, NumberEditsAcceptEmptyAndNonZeroAndRefuseZero) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Empty is allowed because the field may be left blank. Zero is judged by value and not by
  // spelling, so "00000" is refused just like "0".
  const std::vector<Case> cases = {{"", true}, {"3500", true}, {"0", false}, {"00000", false}, {"1", true}};
  for (QelCustomMaskEdit* edit : {frame->meLbbTomeg, frame->meVol, frame->mePower}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(edit->objectName().toStdString() + " '" + c.text + "'");
      edit->SetText(c.text);
      EXPECT_EQ(c.valid, TfrGepjarmu::IsEmptyOrNonZero(edit));
      int pos = 0;
      // The edit's own validation must agree with the static check, which shows that the check is
      // really attached to each of the three edits.
      EXPECT_EQ(c.valid, edit->Validate(edit->EditText(), pos));
    }
  }
  EXPECT_EQ("A megadott adat nem megfelelő!", frame->meLbbTomeg->QelErrorText);
}

TEST_F(VehicleFrame, NewClearsTheFormAndCancelShowsTheFirstVehicleAgain) {
  dm->DataSetInsert1->Execute();
  EXPECT_EQ("", Trimmed(frame->meRendszam->Text()));
  EXPECT_EQ("", frame->eTulaj->Text());
  EXPECT_EQ(-1, frame->cbHajtoanyag->ItemIndex());
  // A widget has the focus only in an active window, and an offscreen window may not become
  // active, so the focus is checked only when it is.
  EXPECT_TRUE(frame->bTulajkeres->hasFocus() || !home->isActiveWindow());
  dm->DataSetCancel1->Execute();
  // Cancelling a new vehicle must bring back the data of the first one and not leave the cleared
  // form.
  EXPECT_EQ("ABC123", Trimmed(frame->meRendszam->Text()));
  EXPECT_EQ(TdmGepjarmu::mdBrowse, dm->GetMode());
}

}  // namespace
