// The values the settings pages edit: the main program's picture settings and FTP publishing's
// time-outs and retries, in the Settings section of Software\Marbrook\Quivera. Time-outs and
// delays are stored in milliseconds and edited in whole seconds.
#pragma once

#include <optional>
#include <string>

namespace knobwell {

// An edit field's range and its standard message for a value outside it.
struct FieldRange {
    int minimum;
    int maximum;
    bool Accepts(int value) const { return value >= minimum && value <= maximum; }
    std::string Message() const;
};

inline constexpr FieldRange kJpegQualityRange{0, 100};
inline constexpr FieldRange kTimeoutRange{0, 1000};
inline constexpr FieldRange kRetriesRange{0, 10};
inline constexpr FieldRange kRetryDelayRange{0, 60};

// The resizing methods, as stored.
inline constexpr int kNearestNeighbor = 5;
inline constexpr int kBilinear = 6;
inline constexpr int kBicubic = 7;

struct GeneralSettings {
    bool removeImmediately = false;  // Recycle
    int jpegQuality = 75;
    std::optional<int> interpolationMode = kNearestNeighbor;  // nullopt: none of the three stored
    bool autoDescriptions = true;
    bool autoDescriptionIptc = true;
    bool autoDescriptionExif = true;
};

struct FtpSettings {
    bool forcePassiveMode = false;
    int connectionTimeoutSeconds = 60;
    int operationsTimeoutSeconds = 20;
    int numberOfRetries = 5;
    int retryDelaySeconds = 2;
};

class SettingsStore {
public:

    GeneralSettings ReadGeneral() const;
    FtpSettings ReadFtp() const;
    // Writes the FTP values, then the general ones, stopping at the first value that cannot be
    // written; false then. The resizing method is written only when the page was shown and one of
    // the three is chosen, so an unknown stored method stays as it was.
    bool Save(const GeneralSettings& general, const FtpSettings& ftp, bool generalShown) const;

    static constexpr const char* kSaveFailedText = "Failed to save settings to the registry";

private:
    int Read(const char* entry, int defaultValue) const;
    bool Write(const char* entry, int value) const;
};

}  // namespace knobwell
