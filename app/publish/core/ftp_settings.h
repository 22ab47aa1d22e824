// The five FTP values of the Settings section, read with their corrections (written back), and
// what the connection makes of them.
#pragma once

#include "app_profile.h"
#include "inet.h"

namespace qv::publish {

struct FtpSettings {
    int connectionTimeout = 50000;  // milliseconds
    int operationsTimeout = 30000;  // milliseconds
    int retryCount = 5;
    int retryDelay = 1000;          // milliseconds
    bool forcePassive = false;
};

// Reads FTPConnectionTimeout, FTPOperationsTimeout, FTPNumberOfRetries, FTPRetryDelay and
// FTPForcePassiveMode: a time-out below 5000 (compared unsigned, so a negative value stays)
// becomes 50000 or 30000, a retry count below 1 becomes 5, a delay below 1 becomes 1000; every
// corrected value is written back, and the passive flag always, as 0 or 1.
FtpSettings ReadFtpSettings(const AppProfile& profile);

// The session's time-outs: the connection time-out for connecting, the operations time-out for
// sending and receiving. A negative value is the huge unsigned time it stands for.
FtpTimeouts SessionTimeouts(const FtpSettings& settings);

// The log entry "FTP Settings: ..." written after the header.
std::string SettingsLogEntry(const FtpSettings& settings);

}  // namespace qv::publish
