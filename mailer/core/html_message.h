// Turns one HTML page into a self-contained message: the pictures the page shows are attached as
// related parts with content ids and the page's references point to them, the page goes in
// quoted-printable, and a short plain text stands in front of it for mail readers without HTML.
//
// Only pictures inside the page's own folder (or its sub-folders) are attached. A reference to
// anything else, a missing file or one that lies outside, still points to its content id, for
// which no part exists, so nothing outside the folder ever leaves the machine.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mime_message.h"

namespace postrel {

// The plain text that mail readers without HTML show.
std::string PlainTextFallback();

// The built message for a page: pictures of pageFolder embedded, recipients from the two lists,
// dated now unless a date is given.
std::unique_ptr<CMIMEMessage> BuildHtmlMessage(std::string page, std::string_view toList, std::string_view ccList,
                                               std::string subject, const std::string& pageFolder,
                                               std::string sender, std::optional<MessageDate> date = {});

// Rewrites every src= and background= reference of the page to "cid:" and an id, and adds a part
// to root for each picture found in pageFolder, in the order the page refers to them. A reference
// names its file as written or, failing that, as a browser reads the address (escapes decoded).
void EmbedImages(std::string& page, CMIMEMessage::CMIMEPart& root, const std::string& pageFolder);

// Quoted-printable text (RFC 2045): line ends become CR LF, a blank or tab before one is encoded,
// and a line longer than 76 characters is cut by soft line breaks.
std::string EncodeQuotedPrintable(std::string_view text);

}  // namespace postrel
