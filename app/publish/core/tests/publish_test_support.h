// A publishing session on a fresh hive and log, for the tests of this folder.
#pragma once

#include <memory>
#include <string>

#include "publish_session.h"
#include "scoped_hive.h"
#include "test_support.h"

namespace qvtest {

struct PublishFixture {
    ScopedHive hive;
    TempFolder folder;
    qv::AppProfile profile{"Marbrook", "Quivera"};
    std::unique_ptr<qv::publish::PublishSession> session;

    // Settings written before the session reads them: retries, delay and the passive flag.
    explicit PublishFixture(int retries = 3, int delayMs = 1, bool forcePassive = false) {
        profile.WriteProfileInt("Settings", "FTPNumberOfRetries", retries);
        profile.WriteProfileInt("Settings", "FTPRetryDelay", delayMs);
        profile.WriteProfileInt("Settings", "FTPForcePassiveMode", forcePassive ? 1 : 0);
        session = std::make_unique<qv::publish::PublishSession>(
            profile, qv::publish::FtpLog(folder / "qv.ftp.log"),
            qv::publish::PasswordVault(folder / "private/ftp-passwords.key"));
        session->Initialise();
    }
    std::string LogText() const { return ReadFile(folder / "qv.ftp.log"); }
    static std::string Address(uint16_t port, const std::string& path = "") {
        return "ftp://127.0.0.1:" + std::to_string(port) + path;
    }
};

}  // namespace qvtest
