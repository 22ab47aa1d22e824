// What is pasted into the page from outside, cleaned to plain formatting before it goes in, so
// that nothing pasted can run in the page or fetch anything when the mail is read: scripts,
// styles, frames, objects, forms, pictures and every attribute are dropped; the text keeps its
// paragraphs, lists, tables, headings and emphasis, and links keep a web or mail address.
#pragma once

#include <string>
#include <string_view>

namespace postrel {

// Pasted HTML as plain formatting.
std::string CleanPastedHtml(std::string_view html);

// Pasted plain text as HTML: special characters escaped, line breaks kept.
std::string PlainTextAsHtml(std::string_view text);

}  // namespace postrel
