// The first start of the station program on a data folder without a station database: the
// installation settings of the client configuration file, the administrator's password, the
// demo station made by the creation tool with its coded settings files; a later start finds the
// database and creates nothing, as does a start whose client section names another station. A
// client section that the user block cannot hold stops every start.
#pragma once

#include <string>

#include "QelDbApi/UserBlock.h"

class FirstStart {
public:
  // The station database of the data folder and the client name that reaches it.
  static constexpr const char* kStationFile = "stavelo.db";
  static constexpr const char* kClientName = "STAVELO";
  // Installation settings of the administrator (environment variable, else [Installation]).
  static constexpr const char* kAdminNameVariable = "STAVELO_ADMIN_NAME";
  static constexpr const char* kAdminNameSetting = "AdminName";
  static constexpr const char* kAdminNameDefault = "ADMIN";
  static constexpr const char* kPasswordVariable = "STAVELO_ADMIN_PASSWORD";
  static constexpr const char* kPasswordSetting = "AdminPassword";
  static constexpr const char* kCaption = "Első indítás";
  // "1": the demo station is made without its partner rows and awaits its installation.
  static constexpr const char* kWithoutPartnersVariable = "STAVELO_DEMO_WITHOUT_PARTNERS";
  static constexpr const char* kWithoutPartnersSetting = "DemoWithoutPartners";
  // The EDI settings of a new station: its folders under the data folder (relative names, the
  // transfer folders under "edi/"), both media selectable, addresses that reach nobody.
  static constexpr const char* kEdiSettings[][2] = {
      {"EdiPath", "edi"},
      {"NoxIn", "in"},
      {"NoxOut", "out"},
      {"FloppyIn", "edi/lemez-be"},
      {"FloppyOut", "edi/lemez-ki"},
      {"EMailIn", "edi/email-be"},
      {"EMailOut", "edi/email-ki"},
      {"BtnEMail", "selectable"},
      {"BtnFloppy", "selectable"},
      {"EMail", "hatosag@edi.invalid"},
  };
  static constexpr const char* kSenderAddress = "allomas@edi.invalid";
  // What the login dialog lets a user type: at most 15 characters.
  static constexpr size_t kPasswordLength = qeldbapi::UserBlock::kDialogMax;

  // Where the creation tool, the demo seed files and the settings templates lie.
  struct Sources {
    std::string tool;
    std::string folder;  // *.seed, Stavelo.ini and Edi.ini
  };
  // Beside the program: "qeldb-create" and the folder "demo".
  static Sources ProgramSources();

  enum class Outcome { Found, Created, Failed };
  // Fixes the data folder and tells the database library where the station lies; on a folder
  // without a station database makes it. A failure was shown in a box; the program then stops.
  static Outcome Run(const Sources& sources);

  // A password the login dialog can take: 1 to 15 printable ASCII characters, no blank.
  static bool AcceptablePassword(const std::string& password);
  // 15 random characters of 2-9, A-Z without I and O, and ".".
  static std::string MakePassword();
};
