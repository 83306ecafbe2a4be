#pragma once

#include <QString>

namespace QbSdk {

// Which company file "the company file open in QuickBooks" is. In order:
// 1. the environment variable CORVANA_COMPANY_FILE (tests and people who debug the link);
// 2. the setting "QBSdk/CompanyFile" in the program's settings store;
// 3. a per-user copy of the sample company, made on first use in the program's data location
//    (QStandardPaths::AppDataLocation, so it follows the organisation and application names
//    the program sets) from "company/SampleCompany.xml" in the application directory.
class CompanyFileLocation
{
public:
    static const char* environmentVariable() { return "CORVANA_COMPANY_FILE"; }

    static QString configuredPath();
    // An empty path clears the setting, so the per-user copy is used again.
    static void setConfiguredPath(const QString& path);
    static QString defaultPath();
    // CORVANA_APP_DIR, when set, stands for the program's directory (as for the rest of the program).
    static QString samplePath();

    // The company file to open: configuredPath(), after making the per-user copy when that is
    // the one asked for and it does not exist yet. The copy's dates are moved so that its
    // newest transaction is dated today. Raises SdkError::CompanyFileNotCopied.
    static QString resolve();
};

} // namespace QbSdk
