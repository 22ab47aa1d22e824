#include "xml_document.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "stream.h"
#include "text.h"

namespace {

constexpr const char* kErrorTexts[TiXmlBase::TIXML_ERROR_STRING_COUNT] = {
    "No error",
    "Error",
    "Failed to open file",
    "Memory allocation failed.",
    "Error parsing Element.",
    "Failed to read Element name",
    "Error reading Element value.",
    "Error reading Attributes.",
    "Error: empty tag.",
    "Error reading end tag.",
    "Error parsing Unknown.",
    "Error parsing Comment.",
    "Error parsing Declaration.",
    "Error document empty.",
    "Error null (0) or unexpected EOF found in input stream.",
};

// Elements nested deeper than this are refused, so that a hostile file cannot exhaust the stack
// of the recursive parser (or of printing and deleting the tree afterwards).
constexpr int kMaxNestingDepth = 1000;

constexpr std::string_view kCdataStart = "![CDATA[";

// HTML elements that print as <name /> when empty in HTML mode.
constexpr std::string_view kHtmlVoidElements[] = {"input", "img", "meta", "hr", "br"};

struct Entity {
    std::string_view text;
    char character;
};
constexpr Entity kEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
};

bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (!qv::AsciiIsSpace(c)) return false;
    }
    return true;
}

// Bytes from 127 up count as letters: the model cannot tell which Unicode characters are letters.
bool IsNameStart(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 127 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_';
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':'; }

// Skips white space and the UTF-8 byte-order marks U+FEFF, U+FFFE and U+FFFF.
const char* SkipWhiteSpace(const char* p) {
    for (;;) {
        auto u = reinterpret_cast<const unsigned char*>(p);
        if (u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
            p += 3;
        } else if (qv::AsciiIsSpace(*p)) {
            ++p;
        } else {
            return p;
        }
    }
}

// Whether the text at p begins with tag; never reads past the terminating zero.
bool StartsWith(const char* p, std::string_view tag, bool ignoreCase = false) {
    for (char t : tag) {
        if (ignoreCase ? qv::AsciiLower(*p) != qv::AsciiLower(t) : *p != t) return false;
        ++p;
    }
    return true;
}

// Reads a name into *name; null when p does not begin one.
const char* ReadName(const char* p, std::string* name) {
    name->clear();
    if (!IsNameStart(*p)) return nullptr;
    const char* start = p;
    while (IsNameChar(*p)) ++p;
    name->assign(start, p);
    return p;
}

int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the reference at p (which holds '&') into *out and answers what follows it; null for a
// malformed numeric reference. An '&' that begins no reference stands for itself.
const char* ReadEntity(const char* p, std::string* out) {
    if (p[1] == '#' && p[2]) {
        int base = p[2] == 'x' ? 16 : 10;
        const char* q = p + (base == 16 ? 3 : 2);
        char32_t code = 0;
        for (int digit; (digit = DigitValue(*q, base)) >= 0; ++q) {
            if (code <= 0x10FFFF) code = code * base + digit;
        }
        if (*q != ';') return nullptr;
        if (std::optional<char> byte = qv::EscapedNonUtf8Byte(code)) {
            *out += *byte;
            return q + 1;
        }
        bool scalar = code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        qv::AppendUtf8(*out, scalar ? code : 0xFFFD);
        return q + 1;
    }
    for (const Entity& entity : kEntities) {
        if (StartsWith(p, entity.text)) {
            *out += entity.character;
            return p + entity.text.size();
        }
    }
    *out += '&';
    return p + 1;
}

// Reads text up to endTag, decoding references; with condense, leading and trailing white space
// is dropped and every inner run becomes one blank. Answers what follows endTag, or null when the
// text ends first or holds a malformed reference.
const char* ReadText(const char* p, std::string* text, bool condense, std::string_view endTag) {
    text->clear();
    bool pendingBlank = false;
    if (condense) p = SkipWhiteSpace(p);
    while (*p && !StartsWith(p, endTag)) {
        if (condense && qv::AsciiIsSpace(*p)) {
            pendingBlank = true;
            ++p;
            continue;
        }
        if (pendingBlank) {
            *text += ' ';
            pendingBlank = false;
        }
        if (*p == '&') {
            p = ReadEntity(p, text);
            if (!p) return nullptr;
        } else {
            *text += *p++;
        }
    }
    return *p ? p + endTag.size() : nullptr;
}

// Bytes written from start on that are not UTF-8 become references, so that a printed document
// is UTF-8 throughout and reads back with the same bytes.
void EscapeNonUtf8From(size_t start, std::string* out) {
    std::string_view written = std::string_view(*out).substr(start);
    if (qv::IsValidUtf8(written)) return;
    std::string escaped = qv::EscapeNonUtf8Bytes(written);
    out->replace(start, std::string::npos, escaped);
}

// Entity escaping of names and texts: the five entities, "&#x%02X;" below 32, an "&#x" reference
// copied through up to its ';', and bytes that are not UTF-8 as references.
void PutString(std::string_view text, std::string* out) {
    const size_t start = out->size();
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '&' && i + 2 < text.size() && text[i + 1] == '#' && text[i + 2] == 'x') {
            while (i + 1 < text.size()) {
                *out += text[i++];
                if (text[i] == ';') break;
            }
            continue;
        }
        ++i;
        const Entity* entity = nullptr;
        for (const Entity& e : kEntities) {
            if (e.character == static_cast<char>(c)) entity = &e;
        }
        if (entity) {
            *out += entity->text;
        } else if (c < 32) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            *out += "&#x";
            *out += kHex[c >> 4];
            *out += kHex[c & 15];
            *out += ';';
        } else {
            *out += static_cast<char>(c);
        }
    }
    EscapeNonUtf8From(start, out);
}

// An attribute value between its quotes: '&', '<', the delimiting quote and bytes that are not
// UTF-8 are escaped so that the reader gets the value back exactly.
void PutAttributeValue(std::string_view value, char quote, std::string* out) {
    const size_t start = out->size();
    for (char c : value) {
        if (c == '&') {
            *out += "&amp;";
        } else if (c == '<') {
            *out += "&lt;";
        } else if (c == quote) {
            *out += quote == '"' ? "&quot;" : "&apos;";
        } else {
            *out += c;
        }
    }
    EscapeNonUtf8From(start, out);
}

void PutQuotedValue(std::string_view name, std::string_view value, std::string* out) {
    char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    *out += name;
    *out += '=';
    *out += quote;
    PutAttributeValue(value, quote, out);
    *out += quote;
}

bool IsElementNamed(const TiXmlNode* node, std::string_view name) {
    return node && node->Type() == TiXmlNode::ELEMENT && qv::AsciiEqualsNoCase(node->ValueStr(), name);
}

// In HTML mode an img element, and an element or comment inside a td, are not indented.
bool IndentsInHtml(const TiXmlNode& node) {
    return !IsElementNamed(&node, "img") && !IsElementNamed(node.Parent(), "td");
}

// Whether text reads as a document of its own without error: plain text and text that begins with
// well-formed markup do, blank text and broken markup do not.
bool ParsesAsMarkup(std::string_view text) {
    TiXmlDocument document;
    return document.Parse(text);
}

// Parsed text: Windows line ends become '\n', as reading a file in text mode gives them.
std::string PrepareText(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    std::string text = qv::DecodeFileText(bytes);
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        text[out++] = text[i];
    }
    text.resize(out);
    return text;
}

// Reads an integer the way sscanf's %x does after %d failed: white space, a sign, hex digits.
bool ScanHex(std::string_view text, int* value) {
    size_t i = 0;
    while (i < text.size() && qv::AsciiIsSpace(text[i])) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size() || DigitValue(text[i], 16) < 0) return false;
    uint64_t magnitude = 0;
    for (int digit; i < text.size() && (digit = DigitValue(text[i], 16)) >= 0; ++i) {
        magnitude = std::min<uint64_t>(magnitude * 16 + static_cast<uint64_t>(digit), UINT32_MAX);
    }
    auto bits = static_cast<uint32_t>(magnitude);
    *value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

// Reads an integer the way sscanf's %d does: white space, a sign, at least one decimal digit.
bool ScanDecimal(std::string_view text, int* value) {
    size_t i = 0;
    while (i < text.size() && qv::AsciiIsSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size() || text[i] < '0' || text[i] > '9') return false;
    *value = qv::AtoI(text);
    return true;
}

}  // namespace

// The parser's position in one text: the document that takes the errors, the row and column of
// the last place stamped, and the nesting depth.
class TiXmlParsingData {
public:
    TiXmlParsingData(TiXmlDocument& document, const char* begin)
        : document_(document), begin_(begin), stamp_(begin) {}

    // Records where object begins.
    void Stamp(TiXmlBase& object, const char* p) { Locate(p, &object.row_, &object.column_); }

    // Records the error at p (at 0, 0 when p is null) unless the document has one already.
    void Error(int id, const char* p) {
        int row = 0, column = 0;
        if (!document_.Error() && p) Locate(p, &row, &column);
        document_.SetError(id, row, column);
    }

    // Counts one level of element nesting for as long as the guard lives.
    class Nesting {
    public:
        explicit Nesting(TiXmlParsingData& data) : data_(data) { ++data_.depth_; }
        ~Nesting() { --data_.depth_; }
        bool TooDeep() const { return data_.depth_ > kMaxNestingDepth; }

    private:
        TiXmlParsingData& data_;
    };

private:
    // Rows and columns from 0; a tab moves to the next multiple of the tab size, a UTF-8 sequence
    // is one column. Scans on from the last place asked for when p lies after it.
    void Locate(const char* p, int* row, int* column) {
        if (p < stamp_) {
            stamp_ = begin_;
            row_ = column_ = 0;
        }
        const int tab = document_.TabSize();
        for (const char* q = stamp_; q < p && *q; ++q) {
            auto c = static_cast<unsigned char>(*q);
            if (c == '\n' || (c == '\r' && (q == begin_ || q[-1] != '\n'))) {
                ++row_;
                column_ = 0;
            } else if (c == '\t') {
                column_ = (column_ / tab + 1) * tab;
            } else if (c != '\r' && (c & 0xC0) != 0x80) {
                ++column_;
            }
        }
        stamp_ = p;
        *row = row_;
        *column = column_;
    }

    TiXmlDocument& document_;
    const char* begin_;
    const char* stamp_;
    int row_ = 0;
    int column_ = 0;
    int depth_ = 0;
};

namespace {

// The node that the markup at p begins (p holds '<').
std::unique_ptr<TiXmlNode> IdentifyNode(const char* p) {
    if (StartsWith(p, "<?xml", true)) return std::make_unique<TiXmlDeclaration>();
    if (StartsWith(p, "<!--")) return std::make_unique<TiXmlComment>();
    if (StartsWith(p, "<!")) return std::make_unique<TiXmlUnknown>();
    if (IsNameStart(p[1])) return std::make_unique<TiXmlElement>("");
    return std::make_unique<TiXmlUnknown>();
}

}  // namespace

// ---- TiXmlOutput ----

void TiXmlOutput::Write(std::string_view text) {
    if (position_ == text_.size()) {
        text_ += text;
    } else {
        size_t overlap = std::min(text.size(), text_.size() - position_);
        text_.replace(position_, overlap, text.substr(0, overlap));
        text_ += text.substr(overlap);
    }
    position_ += text.size();
}

void TiXmlOutput::Indent(int depth) {
    for (int i = 0; i < depth; ++i) Write("    ");
}

void TiXmlOutput::TakeBackNewlines() {
    while (position_ > 0 && (text_[position_ - 1] == '\n' || text_[position_ - 1] == '\r')) --position_;
}

void TiXmlOutput::MoveBack(size_t count) { position_ -= std::min(count, position_); }

// ---- TiXmlBase ----

void TiXmlBase::StreamOut(std::string* out) const { AppendPrinted(out, false); }

void TiXmlBase::AppendPrinted(std::string* out, bool htmlMode) const {
    TiXmlOutput output(htmlMode);
    Print(output, 0);
    *out += output.Text();
}

// ---- TiXmlNode ----

TiXmlNode::~TiXmlNode() { Clear(); }

void TiXmlNode::StreamOut(std::string* out) const {
    const TiXmlDocument* document = GetDocument();
    AppendPrinted(out, document && document->HtmlPrintMode());
}

namespace {

// The first node among node and its following siblings whose value is value.
const TiXmlNode* NodeFrom(const TiXmlNode* node, std::string_view value) {
    for (; node; node = node->NextSibling()) {
        if (qv::AsciiEqualsNoCase(node->ValueStr(), value)) return node;
    }
    return nullptr;
}

// The first element among node and its following siblings, named name when name is given.
const TiXmlElement* ElementFrom(const TiXmlNode* node, const std::string_view* name) {
    for (; node; node = node->NextSibling()) {
        if (node->Type() == TiXmlNode::ELEMENT && (!name || qv::AsciiEqualsNoCase(node->ValueStr(), *name))) {
            return node->ToElement();
        }
    }
    return nullptr;
}

}  // namespace

const TiXmlNode* TiXmlNode::FirstChild(std::string_view value) const { return NodeFrom(firstChild_, value); }
TiXmlNode* TiXmlNode::FirstChild(std::string_view value) { return const_cast<TiXmlNode*>(NodeFrom(firstChild_, value)); }
const TiXmlNode* TiXmlNode::NextSibling(std::string_view value) const { return NodeFrom(next_, value); }
TiXmlNode* TiXmlNode::NextSibling(std::string_view value) { return const_cast<TiXmlNode*>(NodeFrom(next_, value)); }

const TiXmlElement* TiXmlNode::FirstChildElement() const { return ElementFrom(firstChild_, nullptr); }
TiXmlElement* TiXmlNode::FirstChildElement() { return const_cast<TiXmlElement*>(ElementFrom(firstChild_, nullptr)); }
const TiXmlElement* TiXmlNode::FirstChildElement(std::string_view name) const { return ElementFrom(firstChild_, &name); }
TiXmlElement* TiXmlNode::FirstChildElement(std::string_view name) {
    return const_cast<TiXmlElement*>(ElementFrom(firstChild_, &name));
}
const TiXmlElement* TiXmlNode::NextSiblingElement() const { return ElementFrom(next_, nullptr); }
TiXmlElement* TiXmlNode::NextSiblingElement() { return const_cast<TiXmlElement*>(ElementFrom(next_, nullptr)); }
const TiXmlElement* TiXmlNode::NextSiblingElement(std::string_view name) const { return ElementFrom(next_, &name); }
TiXmlElement* TiXmlNode::NextSiblingElement(std::string_view name) {
    return const_cast<TiXmlElement*>(ElementFrom(next_, &name));
}

const TiXmlDocument* TiXmlNode::GetDocument() const {
    for (const TiXmlNode* node = this; node; node = node->parent_) {
        if (node->Type() == DOCUMENT) return node->ToDocument();
    }
    return nullptr;
}

TiXmlDocument* TiXmlNode::GetDocument() { return const_cast<TiXmlDocument*>(std::as_const(*this).GetDocument()); }

void TiXmlNode::AppendChild(TiXmlNode* child) {
    child->parent_ = this;
    child->prev_ = lastChild_;
    child->next_ = nullptr;
    if (lastChild_) {
        lastChild_->next_ = child;
    } else {
        firstChild_ = child;
    }
    lastChild_ = child;
}

TiXmlNode* TiXmlNode::LinkEndChild(TiXmlNode* addThis) {
    if (!addThis || addThis->parent_ || addThis->Type() == DOCUMENT) return nullptr;
    for (const TiXmlNode* node = this; node; node = node->parent_) {
        if (node == addThis) return nullptr;
    }
    AppendChild(addThis);
    return addThis;
}

TiXmlNode* TiXmlNode::InsertEndChild(const TiXmlNode& addThis) {
    if (addThis.Type() == DOCUMENT) return nullptr;
    TiXmlNode* clone = addThis.Clone();
    AppendChild(clone);
    return clone;
}

TiXmlNode* TiXmlNode::InsertBeforeChild(TiXmlNode* beforeThis, const TiXmlNode& addThis) {
    if (!beforeThis || beforeThis->parent_ != this || addThis.Type() == DOCUMENT) return nullptr;
    TiXmlNode* clone = addThis.Clone();
    clone->parent_ = this;
    clone->next_ = beforeThis;
    clone->prev_ = beforeThis->prev_;
    if (beforeThis->prev_) {
        beforeThis->prev_->next_ = clone;
    } else {
        firstChild_ = clone;
    }
    beforeThis->prev_ = clone;
    return clone;
}

void TiXmlNode::Unlink(TiXmlNode* child) {
    (child->prev_ ? child->prev_->next_ : firstChild_) = child->next_;
    (child->next_ ? child->next_->prev_ : lastChild_) = child->prev_;
    child->parent_ = child->prev_ = child->next_ = nullptr;
}

bool TiXmlNode::RemoveChild(TiXmlNode* removeThis) {
    if (!removeThis || removeThis->parent_ != this) return false;
    Unlink(removeThis);
    delete removeThis;
    return true;
}

void TiXmlNode::Clear() {
    while (firstChild_) {
        TiXmlNode* child = firstChild_;
        Unlink(child);
        delete child;
    }
}

void TiXmlNode::CloneChildrenInto(TiXmlNode& target) const {
    for (const TiXmlNode* node = firstChild_; node; node = node->next_) target.AppendChild(node->Clone());
}

// ---- TiXmlDocument ----

bool TiXmlDocument::LoadFile() { return LoadFile(std::string(value_)); }

bool TiXmlDocument::LoadFile(const std::string& fileName) {
    Clear();
    ClearError();
    value_ = fileName;
    try {
        StreamRef in(OpenFileStream(fileName, FileMode::Read));
        std::vector<uint8_t> bytes;
        if (!in || !ReadAll(in.get(), bytes)) {
            SetError(TIXML_ERROR_OPENING_FILE, 0, 0);
            return false;
        }
        if (bytes.empty()) return false;
        return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::bad_alloc&) {
        FailOutOfMemory();
        return false;
    }
}

bool TiXmlDocument::SaveFile() const { return SaveFile(value_); }

bool TiXmlDocument::SaveFile(const std::string& fileName) const {
    try {
        std::string text;
        StreamOut(&text);
        StreamRef out(OpenFileStream(fileName, FileMode::Create));
        if (!out) return false;
        if (Failed(out->Write(text.data(), text.size(), nullptr))) return false;
        return Succeeded(out->Commit());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TiXmlDocument::Parse(std::string_view text) {
    try {
        std::string prepared = PrepareText(text);  // before Clear: text may lie in this tree
        Clear();
        ClearError();
        TiXmlParsingData data(*this, prepared.c_str());
        size_t zero = prepared.find('\0');
        if (zero != std::string::npos) {
            data.Error(TIXML_ERROR_EMBEDDED_NULL, prepared.c_str() + zero);
        } else {
            Parse(data, prepared.c_str());
        }
    } catch (const std::bad_alloc&) {
        FailOutOfMemory();
    }
    return !Error();
}

const char* TiXmlDocument::Parse(TiXmlParsingData& data, const char* p) {
    p = SkipWhiteSpace(p);
    if (!*p) {
        data.Error(TIXML_ERROR_DOCUMENT_EMPTY, nullptr);
        return nullptr;
    }
    // Reading stops without error at the first character that begins no markup.
    while (*p == '<') {
        TiXmlNode* child = IdentifyNode(p).release();
        AppendChild(child);
        p = child->Parse(data, p);
        if (!p) return nullptr;
        p = SkipWhiteSpace(p);
    }
    return p;
}

const char* TiXmlDocument::ErrorDesc() const { return Error() ? kErrorTexts[errorId_] : ""; }

void TiXmlDocument::ClearError() {
    errorId_ = TIXML_NO_ERROR;
    errorRow_ = errorColumn_ = 0;
}

void TiXmlDocument::FailOutOfMemory() {
    Clear();
    ClearError();
    SetError(TIXML_ERROR_OUT_OF_MEMORY, 0, 0);
}

void TiXmlDocument::SetError(int id, int row, int column) {
    if (Error()) return;
    errorId_ = id;
    errorRow_ = row;
    errorColumn_ = column;
}

void TiXmlDocument::Print(TiXmlOutput& out, int depth) const {
    for (const TiXmlNode* node = FirstChild(); node; node = node->NextSibling()) {
        node->Print(out, depth);
        out.Write("\n");
    }
}

TiXmlNode* TiXmlDocument::Clone() const {
    auto* clone = new TiXmlDocument(value_);
    clone->errorId_ = errorId_;
    clone->errorRow_ = errorRow_;
    clone->errorColumn_ = errorColumn_;
    clone->htmlPrintMode_ = htmlPrintMode_;
    CloneChildrenInto(*clone);
    return clone;
}

// ---- TiXmlAttribute ----

void TiXmlAttribute::Print(TiXmlOutput& out, int /*depth*/) const {
    std::string name;
    PutString(name_, &name);
    std::string text;
    PutQuotedValue(name, value_, &text);
    out.Write(text);
}

const char* TiXmlAttribute::Parse(TiXmlParsingData& data, const char* p) {
    p = SkipWhiteSpace(p);
    if (!*p) return nullptr;
    data.Stamp(*this, p);
    const char* nameStart = p;
    p = ReadName(p, &name_);
    if (!p || !*p) {
        data.Error(TIXML_ERROR_READING_ATTRIBUTES, nameStart);
        return nullptr;
    }
    p = SkipWhiteSpace(p);
    if (*p != '=') {
        data.Error(TIXML_ERROR_READING_ATTRIBUTES, p);
        return nullptr;
    }
    p = SkipWhiteSpace(p + 1);
    if (!*p) {
        data.Error(TIXML_ERROR_READING_ATTRIBUTES, p);
        return nullptr;
    }
    if (*p == '"' || *p == '\'') return ReadText(p + 1, &value_, false, std::string_view(p, 1));
    // Values without quotes are a common mistake; read them up to white space or the tag's end.
    const char* start = p;
    while (*p && !qv::AsciiIsSpace(*p) && *p != '/' && *p != '>') ++p;
    value_.assign(start, p);
    return p;
}

// ---- TiXmlElement ----

TiXmlElement::~TiXmlElement() {
    while (firstAttribute_) {
        TiXmlAttribute* next = firstAttribute_->next_;
        delete firstAttribute_;
        firstAttribute_ = next;
    }
}

TiXmlAttribute* TiXmlElement::FindAttribute(std::string_view name) const {
    for (TiXmlAttribute* attribute = firstAttribute_; attribute; attribute = attribute->next_) {
        if (qv::AsciiEqualsNoCase(attribute->name_, name)) return attribute;
    }
    return nullptr;
}

void TiXmlElement::AppendAttribute(TiXmlAttribute* attribute) {
    (lastAttribute_ ? lastAttribute_->next_ : firstAttribute_) = attribute;
    lastAttribute_ = attribute;
}

const char* TiXmlElement::Attribute(std::string_view name) const {
    const TiXmlAttribute* attribute = FindAttribute(name);
    return attribute ? attribute->Value() : nullptr;
}

int TiXmlElement::QueryIntAttribute(std::string_view name, int* value) const {
    const TiXmlAttribute* attribute = FindAttribute(name);
    if (!attribute) return TIXML_NO_ATTRIBUTE;
    int read = 0;
    if (!ScanDecimal(attribute->value_, &read) && !ScanHex(attribute->value_, &read)) return TIXML_WRONG_TYPE;
    *value = read;
    return TIXML_SUCCESS;
}

void TiXmlElement::SetAttribute(std::string_view name, std::string_view value) {
    if (TiXmlAttribute* attribute = FindAttribute(name)) {
        attribute->value_ = value;
    } else {
        AppendAttribute(new TiXmlAttribute(name, value));
    }
}

void TiXmlElement::SetAttribute(std::string_view name, int value) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    SetAttribute(name, std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

void TiXmlElement::Print(TiXmlOutput& out, int depth) const {
    const bool html = out.HtmlMode();
    if (!html || IndentsInHtml(*this)) out.Indent(depth);
    out.Write("<");
    out.Write(value_);
    for (const TiXmlAttribute* attribute = firstAttribute_; attribute; attribute = attribute->next_) {
        out.Write(" ");
        attribute->Print(out, depth);
    }
    const std::string endTag = "</" + value_ + ">";
    if (!FirstChild()) {
        bool selfClosing = !html || std::any_of(std::begin(kHtmlVoidElements), std::end(kHtmlVoidElements),
                                                [&](std::string_view name) { return qv::AsciiEqualsNoCase(value_, name); });
        out.Write(selfClosing ? " />" : ">" + endTag);
    } else if (FirstChild() == LastChild() && FirstChild()->Type() == TEXT) {
        out.Write(">");
        FirstChild()->Print(out, depth + 1);
        out.Write(endTag);
    } else {
        out.Write(">");
        PrintChildren(out, depth);
        out.Write(endTag);
    }
}

// Children on lines of their own, then the line of the end tag; texts run on. HTML mode keeps
// img elements and the content of td on the line.
void TiXmlElement::PrintChildren(TiXmlOutput& out, int depth) const {
    const bool html = out.HtmlMode();
    const bool inTd = html && qv::AsciiEqualsNoCase(value_, "td");
    const TiXmlNode* previous = nullptr;
    for (const TiXmlNode* node = FirstChild(); node; node = node->NextSibling()) {
        bool newline = node->Type() != TEXT;
        if (html && (inTd || IsElementNamed(node, "img") || IsElementNamed(previous, "img"))) newline = false;
        if (newline) out.Write("\n");
        node->Print(out, depth + 1);
        previous = node;
    }
    if (!html || (!inTd && !IsElementNamed(previous, "img"))) {
        out.Write("\n");
        out.Indent(depth);
    }
}

const char* TiXmlElement::Parse(TiXmlParsingData& data, const char* p) {
    p = SkipWhiteSpace(p);
    if (*p != '<') {
        data.Error(TIXML_ERROR_PARSING_ELEMENT, p);
        return nullptr;
    }
    data.Stamp(*this, p);
    TiXmlParsingData::Nesting nesting(data);
    if (nesting.TooDeep()) {
        data.Error(TIXML_ERROR_PARSING_ELEMENT, p);
        return nullptr;
    }
    p = SkipWhiteSpace(p + 1);
    const char* nameStart = p;
    p = ReadName(p, &value_);
    if (!p || !*p) {
        data.Error(TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME, nameStart);
        return nullptr;
    }
    const std::string endTag = "</" + value_ + ">";

    // A repeated attribute name (in any case) keeps its place and takes the later value. Long
    // attribute lists are indexed so that a hostile one cannot make parsing quadratic.
    constexpr size_t kIndexFrom = 16;
    size_t attributeCount = 0;
    std::unordered_map<std::string, TiXmlAttribute*> index;
    for (;;) {
        const char* beforeBlanks = p;
        p = SkipWhiteSpace(p);
        if (!*p) {
            data.Error(TIXML_ERROR_READING_ATTRIBUTES, beforeBlanks);
            return nullptr;
        }
        if (*p == '/') {
            ++p;
            if (*p != '>') {
                data.Error(TIXML_ERROR_PARSING_EMPTY, p);
                return nullptr;
            }
            return p + 1;
        }
        if (*p == '>') {
            p = ReadValue(data, p + 1);
            if (!p) return nullptr;
            if (StartsWith(p, endTag)) return p + endTag.size();
            data.Error(TIXML_ERROR_READING_END_TAG, p);
            return nullptr;
        }
        auto attribute = std::make_unique<TiXmlAttribute>();
        const char* attributeStart = p;
        p = attribute->Parse(data, p);
        if (!p || !*p) {
            data.Error(TIXML_ERROR_PARSING_ELEMENT, attributeStart);
            return nullptr;
        }
        TiXmlAttribute* earlier = nullptr;
        if (attributeCount < kIndexFrom) {
            earlier = FindAttribute(attribute->name_);
        } else {
            if (index.empty()) {
                for (TiXmlAttribute* a = firstAttribute_; a; a = a->next_) index.emplace(qv::AsciiToLower(a->name_), a);
            }
            auto found = index.find(qv::AsciiToLower(attribute->name_));
            if (found != index.end()) earlier = found->second;
        }
        if (earlier) {
            earlier->value_ = std::move(attribute->value_);
            continue;
        }
        if (!index.empty()) index.emplace(qv::AsciiToLower(attribute->name_), attribute.get());
        AppendAttribute(attribute.release());
        ++attributeCount;
    }
}

const char* TiXmlElement::ReadValue(TiXmlParsingData& data, const char* p) {
    p = SkipWhiteSpace(p);
    while (*p) {
        const char* start = p;
        if (*p != '<') {
            auto text = std::make_unique<TiXmlText>("");
            p = text->Parse(data, p);
            if (!IsBlank(text->ValueStr())) AppendChild(text.release());
        } else if (StartsWith(p, "</")) {
            return p;
        } else {
            TiXmlNode* child = IdentifyNode(p).release();
            AppendChild(child);
            p = child->Parse(data, p);
        }
        if (!p) {
            data.Error(TIXML_ERROR_READING_ELEMENT_VALUE, start);
            return nullptr;
        }
        p = SkipWhiteSpace(p);
    }
    data.Error(TIXML_ERROR_READING_ELEMENT_VALUE, p);
    return nullptr;
}

TiXmlNode* TiXmlElement::Clone() const {
    auto* clone = new TiXmlElement(value_);
    for (const TiXmlAttribute* attribute = firstAttribute_; attribute; attribute = attribute->next_) {
        clone->AppendAttribute(new TiXmlAttribute(attribute->name_, attribute->value_));
    }
    CloneChildrenInto(*clone);
    return clone;
}

// ---- TiXmlComment ----

void TiXmlComment::Print(TiXmlOutput& out, int depth) const {
    if (!out.HtmlMode() || IndentsInHtml(*this)) out.Indent(depth);
    out.Write("<!--" + value_ + "-->");
}

const char* TiXmlComment::Parse(TiXmlParsingData& data, const char* p) {
    p = SkipWhiteSpace(p);
    data.Stamp(*this, p);
    const char* end = StartsWith(p, "<!--") ? strstr(p + 4, "-->") : nullptr;
    if (!end) {
        data.Error(TIXML_ERROR_PARSING_COMMENT, p);
        return nullptr;
    }
    // Kept as written: a comment's text is not entity-decoded, so scripts inside survive.
    value_.assign(p + 4, end);
    return end + 3;
}

TiXmlNode* TiXmlComment::Clone() const { return new TiXmlComment(value_); }

// ---- TiXmlText ----

void TiXmlText::Print(TiXmlOutput& out, int /*depth*/) const {
    if (out.HtmlMode() && ParsesAsMarkup(value_)) {
        out.Write(value_);
        return;
    }
    std::string escaped;
    PutString(value_, &escaped);
    out.Write(escaped);
}

const char* TiXmlText::Parse(TiXmlParsingData& data, const char* p) {
    data.Stamp(*this, p);
    p = ReadText(p, &value_, true, "<");
    return p ? p - 1 : nullptr;  // the '<' begins the next markup
}

TiXmlNode* TiXmlText::Clone() const { return new TiXmlText(value_); }

// ---- TiXmlDeclaration ----

void TiXmlDeclaration::Print(TiXmlOutput& out, int /*depth*/) const {
    std::string text = "<?xml ";
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"version", &version_}, {"encoding", &encoding_}, {"standalone", &standalone_}};
    for (const auto& [name, value] : fields) {
        if (value->empty()) continue;
        PutQuotedValue(name, *value, &text);
        text += ' ';
    }
    text += "?>";
    out.Write(text);
}

const char* TiXmlDeclaration::Parse(TiXmlParsingData& data, const char* p) {
    p = SkipWhiteSpace(p);
    const char* start = p;
    if (!StartsWith(p, "<?xml", true)) {
        data.Error(TIXML_ERROR_PARSING_DECLARATION, p);
        return nullptr;
    }
    data.Stamp(*this, p);
    p += 5;
    version_.clear();
    encoding_.clear();
    standalone_.clear();
    const std::pair<std::string_view, std::string*> fields[] = {
        {"version", &version_}, {"encoding", &encoding_}, {"standalone", &standalone_}};
    while (p && *p) {
        if (*p == '>') return p + 1;
        p = SkipWhiteSpace(p);
        std::string* field = nullptr;
        for (const auto& [name, value] : fields) {
            if (StartsWith(p, name, true)) field = value;
        }
        if (field) {
            TiXmlAttribute attribute;
            p = attribute.Parse(data, p);
            if (p) *field = attribute.Value();
        } else {
            while (*p && *p != '>' && !qv::AsciiIsSpace(*p)) ++p;
        }
    }
    data.Error(TIXML_ERROR_PARSING_DECLARATION, start);
    return nullptr;
}

TiXmlNode* TiXmlDeclaration::Clone() const { return new TiXmlDeclaration(version_, encoding_, standalone_); }

// ---- TiXmlUnknown ----

void TiXmlUnknown::Print(TiXmlOutput& out, int depth) const {
    if (qv::AsciiStartsWithNoCase(value_, kCdataStart)) {
        // The section's content runs on from the output before it, and whatever is written next
        // overwrites its closing "]]".
        out.TakeBackNewlines();
        out.Write(std::string_view(value_).substr(kCdataStart.size()));
        out.MoveBack(2);
        return;
    }
    out.Indent(depth);
    out.Write("<" + value_ + ">");
}

const char* TiXmlUnknown::Parse(TiXmlParsingData& data, const char* p) {
    p = SkipWhiteSpace(p);
    data.Stamp(*this, p);
    const char* end = nullptr;
    if (*p == '<') {
        // A CDATA section may hold '>'; it ends only at "]]>".
        if (StartsWith(p + 1, kCdataStart, true)) {
            end = strstr(p + 1 + kCdataStart.size(), "]]>");
            if (end) end += 2;
        } else {
            end = strchr(p + 1, '>');
        }
    }
    if (!end) {
        data.Error(TIXML_ERROR_PARSING_UNKNOWN, p);
        return nullptr;
    }
    value_.assign(p + 1, end);
    return end + 1;
}

TiXmlNode* TiXmlUnknown::Clone() const { return new TiXmlUnknown(value_); }
