// The steps every certificate page's save takes alike: the clerk's and the issuer's rights, the
// two levels of the transaction with their ending on every way out, the held sheet taken again,
// the give-out of sheet and plaque with their links to the certificate, and the receipt.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "IssuingServices.h"
#include "QelCliStl/Lockstruct.h"
#include "Utanusitvanybase.h"

class DbHandler;
class TdmRaktar;
class TdmShared;
struct StoreItem;

namespace certificate_page {

// The write locks of a save in the order the server takes them: each record kind of a database.
std::vector<Lockstruct> WriteLocks(std::initializer_list<std::array<int32_t, 2>> items);
// Those of a save that completes a certificate with its measured results and factory data.
std::vector<Lockstruct> ResultSaveLocks();

// False, after the window that names who lacks it, when the clerk or the issuer may not act, or
// after the window that tells why the check could not read them (a lost connection).
bool PersonsMayAct(TdmShared& shared, TTanusitvanyBase& context);
// What a read that failed with `code` tells the clerk: the loss of the connection as such.
std::string FailedLookupText(int code);

// Ends without commit every level left open above `depth`; a fatal code has dropped them already.
void RollBackAbove(DbHandler& db, int depth);

// The save's two levels: the outer one, then the inner one `innerName` under the save's locks
// around `write`. Every way out ends each level still open, so a failed save leaves the databases
// as they were; `report` tells a failing status of the write, an exception's text shows itself.
// The save's status.
int TwoLevelSave(TdmShared& shared, DbHandler& db, const char* innerName, const std::vector<Lockstruct>& locks,
                 const std::function<int()>& write, const std::function<void(int status)>& report);

// The chosen sheet, which must be the one this workplace holds (kLocked otherwise), locked again
// and its certificate loaded into the context.
int TakeHeldSheet(TTanusitvanyBase& context, const TTanusitvanyBase::Keszlet_Leiro& sheet, const std::string& held);

// The article of a log type's proof sheets: 01 petrol, 02 diesel, none for another type.
std::string SheetArticle(const std::string& logType);

// Gives out the items, one piece each, for the certificate from the issuing store and links each
// to it: 1 when the stock refused (its ErrorText says why), else 0 or the failing write's code.
int GiveOutAndLink(DbHandler& db, TdmRaktar* stock, std::vector<StoreItem>& items, const std::string& certificateId);

// The certificate's record filled from the page in log `logId`, with the colour of the chosen plaque
// row (none without one), valid for the context's years from the server's today, and no reason of
// replacement: 0 or the failing step's code.
int FillValidRecord(TdmShared& shared, TTanusitvanyBase& context, const dbs::noxknaplo::PLAKETT_SZIN* colour,
                    const std::string& logId, const std::string& qualification, const std::string& odometer,
                    const std::string& workSheet, const std::string& sheetType, char firstRegistration);

// The chosen proof sheet, as the article of its log's type, and the plaque of the chosen colour row
// given out and linked to the certificate, as GiveOutAndLink does.
int GiveOutSheetAndPlaque(DbHandler& db, TdmRaktar* stock, const TTanusitvanyBase::Naplo& log,
                          const TTanusitvanyBase::Keszlet_Leiro& sheet, const dbs::noxknaplo::PLAKETT_SZIN* colour,
                          const std::string& certificateId);

// The receipts of the saved certificate; a failure's text goes to `showError`. 0 or the print's
// code; nothing to print without a receipt print.
int PrintReceipt(const IssuingServices& services, const std::string& certificateId,
                 const std::function<void(const std::string& text)>& showError);

}  // namespace certificate_page
