#include "qv_string.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

char* DuplicateText(const char* text) {
    return strdup(text ? text : "");
}

}  // namespace

qv_string::qv_string() : Text(DuplicateText("")) {}

qv_string::qv_string(const char* text) : Text(DuplicateText(text)) {}

qv_string::qv_string(const qv_string& other) : Text(DuplicateText(other.c_str())) {}

qv_string& qv_string::operator=(const qv_string& other) {
    if (this != &other) {
        char* copy = DuplicateText(other.c_str());
        free(Text);
        Text = copy;
    }
    return *this;
}

qv_string& qv_string::operator=(const char* text) {
    if (text != Text) {
        char* copy = DuplicateText(text);
        free(Text);
        Text = copy;
    }
    return *this;
}

qv_string& qv_string::operator+=(const char* text) {
    if (!text) return *this;
    size_t oldLength = Text ? strlen(Text) : 0;
    size_t addedLength = strlen(text);
    // text may point into our own buffer, so copy it before reallocating
    char* grown = static_cast<char*>(malloc(oldLength + addedLength + 1));
    if (!grown) return *this;
    if (oldLength) memcpy(grown, Text, oldLength);
    memcpy(grown + oldLength, text, addedLength + 1);
    free(Text);
    Text = grown;
    return *this;
}

void qv_string::Clear() {
    free(Text);
    Text = nullptr;
}

qv_string::~qv_string() {
    free(Text);
}

qv_string::qv_string(qv_string&& other) noexcept : Text(other.Text) {
    other.Text = nullptr;
}

qv_string& qv_string::operator=(qv_string&& other) noexcept {
    Swap(other);
    return *this;
}

void qv_string::Swap(qv_string& other) noexcept {
    std::swap(Text, other.Text);
}

qv_string& qv_string::operator=(const std::string& text) {
    return *this = text.c_str();
}

int qv_string::GetLength() const {
    return Text ? static_cast<int>(strlen(Text)) : 0;
}

qv_string qv_string::operator+(const char* text) const {
    qv_string result(*this);
    result += text;
    return result;
}

int qv_string::Compare(const char* text) const {
    int order = strcmp(c_str(), text ? text : "");  // strcmp compares as unsigned char
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

qv_string qv_string::Mid(int start, int count) const {
    int length = GetLength();
    if (start < 0) start = 0;
    if (start >= length || count <= 0) return qv_string();
    if (count > length - start) count = length - start;
    return qv_string(std::string(c_str() + start, static_cast<size_t>(count)).c_str());
}

qv_string qv_string::Mid(int start) const {
    return Mid(start, GetLength());
}

int qv_string::Find(char ch, int start) const {
    int length = GetLength();
    for (int i = start < 0 ? 0 : start; i < length; ++i) {
        if (Text[i] == ch) return i;
    }
    return -1;
}

int qv_string::FindOneOf(const char* set, int start) const {
    if (!set || !*set) return -1;
    int length = GetLength();
    for (int i = start < 0 ? 0 : start; i < length; ++i) {
        if (strchr(set, Text[i])) return i;
    }
    return -1;
}

int qv_string::ReverseFindOneOf(const char* set, int start) const {
    if (!set || !*set) return -1;
    int length = GetLength();
    if (start < 0 || start >= length) start = length - 1;
    for (int i = start; i >= 0; --i) {
        if (strchr(set, Text[i])) return i;
    }
    return -1;
}

bool operator==(const qv_string& a, const qv_string& b) {
    return a.view() == b.view();
}
