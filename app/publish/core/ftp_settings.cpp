#include "ftp_settings.h"

#include <climits>
#include <cstdint>
#include <string>

namespace qv::publish {

namespace {

constexpr const char* kSection = "Settings";

int CorrectedInt(const AppProfile& profile, const char* name, int value, bool tooSmall, int replacement) {
    if (!tooSmall) return value;
    profile.WriteProfileInt(kSection, name, replacement);
    return replacement;
}

int TimeoutMs(int value) { return value < 0 ? INT_MAX : value; }

}  // namespace

FtpSettings ReadFtpSettings(const AppProfile& profile) {
    int connection = profile.GetProfileInt(kSection, "FTPConnectionTimeout", 0);
    int operations = profile.GetProfileInt(kSection, "FTPOperationsTimeout", 0);
    int retries = profile.GetProfileInt(kSection, "FTPNumberOfRetries", 0);
    int delay = profile.GetProfileInt(kSection, "FTPRetryDelay", 0);
    int passive = profile.GetProfileInt(kSection, "FTPForcePassiveMode", 0);

    FtpSettings settings;
    settings.retryCount = CorrectedInt(profile, "FTPNumberOfRetries", retries, retries < 1, 5);
    settings.retryDelay = CorrectedInt(profile, "FTPRetryDelay", delay, delay < 1, 1000);
    settings.connectionTimeout = CorrectedInt(profile, "FTPConnectionTimeout", connection,
                                              static_cast<uint32_t>(connection) < 5000, 50000);
    settings.operationsTimeout = CorrectedInt(profile, "FTPOperationsTimeout", operations,
                                              static_cast<uint32_t>(operations) < 5000, 30000);
    settings.forcePassive = passive != 0;
    profile.WriteProfileInt(kSection, "FTPForcePassiveMode", settings.forcePassive ? 1 : 0);
    return settings;
}

FtpTimeouts SessionTimeouts(const FtpSettings& settings) {
    return FtpTimeouts{TimeoutMs(settings.connectionTimeout), TimeoutMs(settings.operationsTimeout),
                       TimeoutMs(settings.operationsTimeout)};
}

std::string SettingsLogEntry(const FtpSettings& settings) {
    return "FTP Settings:\r\nConnection TimeOut: " + std::to_string(settings.connectionTimeout) +
           "\r\nOperations TimeOut: " + std::to_string(settings.operationsTimeout) +
           "\r\nRetry Number: " + std::to_string(settings.retryCount) +
           "\r\nRetry Delay: " + std::to_string(settings.retryDelay) + "\r\n";
}

}  // namespace qv::publish
