// qv_string: the heap string that crosses module boundaries.
//
// A string belongs to the module that constructed it. Other modules change it only through its
// virtual operations, so that every text is allocated and freed by the owner's code. The slot
// order of the virtual operations is part of the plug-in contract.
#pragma once

#include <string>
#include <string_view>

class qv_string {
public:
    qv_string();
    qv_string(const char* text);  // NOLINT(google-explicit-constructor): texts convert freely
    qv_string(const qv_string& other);

    // Virtual operations, in slot order.
    virtual qv_string& operator=(const qv_string& other);
    virtual qv_string& operator=(const char* text);
    virtual qv_string& operator+=(const char* text);
    virtual void Clear();
    virtual ~qv_string();

    // Moving hands the text over; both strings must belong to the same module.
    qv_string(qv_string&& other) noexcept;
    qv_string& operator=(qv_string&& other) noexcept;
    void Swap(qv_string& other) noexcept;

    qv_string& operator=(const std::string& text);

    // The text; an absent text reads as "".
    const char* c_str() const { return Text ? Text : ""; }
    std::string_view view() const { return c_str(); }
    std::string str() const { return c_str(); }
    int GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }

    qv_string operator+(const char* text) const;
    // Byte-wise comparison of unsigned characters: -1, 0 or 1.
    int Compare(const char* text) const;
    // Characters from start, cut after count characters (clamped to the text).
    qv_string Mid(int start, int count) const;
    qv_string Mid(int start) const;
    // First index at or after start holding ch, else -1.
    int Find(char ch, int start = 0) const;
    // First index at or after start whose character is in set, else -1.
    int FindOneOf(const char* set, int start = 0) const;
    // Last index at or before start whose character is in set, else -1; start -1 means the end.
    int ReverseFindOneOf(const char* set, int start = -1) const;

    char* Text = nullptr;
};

bool operator==(const qv_string& a, const qv_string& b);
