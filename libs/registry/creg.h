// Hivekeep: one way for the plug-in manager and the template plug-ins to keep settings in the
// current user's hive. A CReg names a company and an application; every key it opens lies under
// HKEY_CURRENT_USER\software\<company>\<application> and is opened with read, set-value and
// create-sub-key access, so reading through the application key creates the keys on the way.
// A section is a sub-key of the application key; company, application and section names are
// each one key name, taken whole.
//
// The two profile getters read a named INI file instead when they are given one (the Windows
// private-profile rules of ini_profile.h). The string getters return a reference to a string
// that the library keeps, one per getter and per thread, overwritten by the next call of the
// same getter on that thread: copy it at once. Getters never fail; they answer their default.
// Returned keys belong to the caller, who closes them with RegCloseKey. Null texts count as "".
#pragma once

#include <cstdint>
#include <string>

#include "export.h"
#include "registry.h"

class QV_EXPORT CReg {
public:
    CReg(const char* company, const char* application);
    CReg(const CReg& other);
    CReg& operator=(const CReg& other);
    virtual ~CReg();

    // The application key, created as needed below an existing HKEY_CURRENT_USER\software; null
    // when a step fails.
    HKEY GetPluginRegistryKey() const;
    // The section below the application key, created as needed; null when that fails.
    HKEY GetSectionKey(const char* section) const;
    // The section below parent (which stays open), created as needed; null for a null parent.
    HKEY GetSectionKey(HKEY parent, const char* section) const;

    // Opens root\subKey (a '\' path) without creating it and reads up to four bytes of the value,
    // whatever its type, as a little-endian integer; the default when the key or value is missing
    // or the value is longer than four bytes.
    int GetIntFromHKEY(HKEY root, const char* subKey, const char* valueName, int defaultValue) const;
    // With a file name: the INI file's integer. Without: the section's value as GetIntFromHKEY
    // reads it (the section key is created even when the value is missing).
    int GetProfileIntA(const char* section, const char* valueName, int defaultValue,
                       const char* fileName = nullptr) const;
    // Opens root\subKey without creating it; the value's text (its bytes up to the first NUL,
    // whatever its type), or the default.
    const std::string& GetStringFromHKEY(HKEY root, const char* subKey, const char* valueName,
                                         const char* defaultText) const;
    // With a file name: the INI file's text (at most 4095 bytes) and the hive is not touched.
    // Without: the section's value's text.
    const std::string& GetProfileStringA(const char* section, const char* valueName, const char* defaultText,
                                         const char* fileName = nullptr) const;
    // Fills *data with a new[] array the caller delete[]s, and *count with its length; nonzero
    // on success. With raw non-null the section's value is read as bytes; with raw null it is
    // read as text, two letters a byte, low half first, each letter 'A' plus a half-byte.
    int GetProfileBinary(const char* section, const char* valueName, uint8_t** data, unsigned* count,
                         const char* raw) const;

    // Write into the section below parent, or below the application key for a null parent:
    // text as REG_SZ without its terminating NUL, value as REG_DWORD. True on success.
    bool SetString(HKEY parent, const char* section, const char* valueName, const char* text) const;
    bool SetInt(HKEY parent, const char* section, const char* valueName, int value) const;

    // Deletes the application key with everything below it (the company key stays). False, and
    // nothing deleted, when company or application is empty.
    bool DeletePluginKey() const;

private:
    std::string company_;
    std::string application_;
};
