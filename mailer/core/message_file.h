// The file mode: a page written as an RFC 822 message file that the user's own mail program
// opens as an unsent message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mime_message.h"

namespace postrel {

// Writes the message (header, then body) into path, replacing the file only once it is complete;
// false with *error set when the file could not be written.
bool WriteMessageFile(const CMailMessage& message, const std::string& path, std::string* error);

// Builds the page's message, without recipients and from "default", dated now unless a date is
// given, and writes it into outputFile. False, writing nothing, when the page cannot be read or
// the file not written.
bool SaveHtmlAsEml(const std::string& pageFile, const std::string& subject, const std::string& outputFile,
                   std::string* error, std::optional<MessageDate> date = {});

// Reads the whole page; false when it cannot be read.
bool ReadPage(const std::string& pageFile, std::string* page);
// Writes the page into pageFile, replacing the file only once the page is completely written;
// false, leaving any earlier file as it was, when it cannot be written.
bool WritePage(const std::string& pageFile, std::string_view page);

}  // namespace postrel
