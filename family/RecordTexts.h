#pragma once

// Compact field types for persons and unions. A family of a million persons is read in
// about a second only while its records stay small: these types hold what most records
// have in a few bytes inside the record, and what few records have behind one pointer.
// Each reads and writes much like the standard type it stands for (std::string,
// std::optional<std::string>, std::vector), so code that uses the fields changes little.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quorvell {

// A date text is stored cut to this many bytes.
inline constexpr std::size_t kDateTextLength = 12;

// A date text held in the record itself: at most kDateTextLength bytes; a longer text
// is cut when it is stored. Empty when there is no date. Its year is what its last four
// characters say, unless the date was given another (see SetYear).
class DateText {
public:
    // For SetYear: a date whose text holds no year Quorvell can use.
    static constexpr std::int16_t kNoYear = INT16_MIN;

    DateText() = default;
    DateText(std::string_view text) { assign(text); }
    DateText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }

    bool empty() const { return length == 0; }
    std::size_t size() const { return length; }
    const char* data() const { return bytes; }
    void clear()
    {
        length = 0;
        yearGiven = false;
    }
    // The year the date names when its text does not end in it: a date of another
    // calendar, converted to the Gregorian year; a year before Christ, negative; or
    // kNoYear. A new text takes the year back to what the text says.
    void SetYear(std::int16_t value)
    {
        year = value;
        yearGiven = true;
    }
    // The year SetYear gave, if it was called since the text was set.
    std::optional<std::int16_t> GivenYear() const
    {
        return yearGiven ? std::optional<std::int16_t>(year) : std::nullopt;
    }
    std::string_view view() const { return { bytes, length }; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }

    friend bool operator==(const DateText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const DateText& a, const DateText& b) { return a.view() == b.view(); }
    friend std::string operator+(std::string_view a, const DateText& b)
    {
        std::string out(a);
        out += b.view();
        return out;
    }
    friend std::string operator+(const DateText& a, std::string_view b)
    {
        std::string out(a.view());
        out += b;
        return out;
    }
    friend std::ostream& operator<<(std::ostream& out, const DateText& text)
    {
        return out << text.view();
    }

private:
    void assign(std::string_view text)
    {
        length = static_cast<std::uint8_t>(std::min(text.size(), kDateTextLength));
        if (length > 0)
            std::memcpy(bytes, text.data(), length);
        yearGiven = false;
    }

    char bytes[kDateTextLength] {};
    std::uint8_t length = 0;
    bool yearGiven = false;
    std::int16_t year = 0;
};

// A text that may be absent (an empty text counts as present), as
// std::optional<std::string> would hold it, in 16 bytes: a text of up to 14 bytes lies
// in the object, a longer one on the heap. Places and married names are mostly short.
class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) { }
    OptionalText(std::string_view text) { Set(text); }
    OptionalText(const std::string& text) { Set(text); }
    OptionalText(const char* text) { Set(text); }
    OptionalText(const std::optional<std::string>& text)
    {
        if (text)
            Set(*text);
    }
    OptionalText(const OptionalText& other)
    {
        if (other)
            Set(*other);
    }
    OptionalText(OptionalText&& other) noexcept
    {
        std::memcpy(raw, other.raw, sizeof raw);
        other.raw[kState] = kNone;
    }
    OptionalText& operator=(const OptionalText& other)
    {
        if (this != &other) {
            if (other)
                Assign(*other);
            else
                reset();
        }
        return *this;
    }
    OptionalText& operator=(OptionalText&& other) noexcept
    {
        if (this != &other) {
            reset();
            std::memcpy(raw, other.raw, sizeof raw);
            other.raw[kState] = kNone;
        }
        return *this;
    }
    ~OptionalText() { reset(); }
    OptionalText& operator=(std::nullopt_t)
    {
        reset();
        return *this;
    }
    OptionalText& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    OptionalText& operator=(const std::string& text) { return *this = std::string_view(text); }
    OptionalText& operator=(const char* text) { return *this = std::string_view(text); }
    OptionalText& operator=(const std::optional<std::string>& text)
    {
        if (text)
            return *this = std::string_view(*text);
        reset();
        return *this;
    }

    bool has_value() const { return raw[kState] != kNone; }
    explicit operator bool() const { return has_value(); }
    // The text; only when there is one.
    std::string_view operator*() const
    {
        if (raw[kState] == kLocal)
            return { reinterpret_cast<const char*>(raw), raw[kLocalLength] };
        return { HeapText(), HeapLength() };
    }
    struct Arrow {
        std::string_view view;
        const std::string_view* operator->() const { return &view; }
    };
    Arrow operator->() const { return { **this }; }
    std::string_view value_or(std::string_view none) const { return has_value() ? **this : none; }
    operator std::optional<std::string>() const
    {
        if (!has_value())
            return std::nullopt;
        return std::string(**this);
    }

    void reset()
    {
        if (raw[kState] == kHeap)
            delete[] HeapText();
        raw[kState] = kNone;
    }

    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalText& a, std::string_view b)
    {
        return a.has_value() && *a == b;
    }
    friend bool operator==(const OptionalText& a, const char* b)
    {
        return a == std::string_view(b);
    }
    friend bool operator==(const OptionalText& a, const std::string& b)
    {
        return a == std::string_view(b);
    }
    friend bool operator==(const OptionalText& a, const std::optional<std::string>& b)
    {
        return b ? a == std::string_view(*b) : !a.has_value();
    }
    friend bool operator==(const OptionalText& a, const OptionalText& b)
    {
        return b ? a == *b : !a.has_value();
    }
    friend std::ostream& operator<<(std::ostream& out, const OptionalText& text)
    {
        if (!text)
            return out << "(none)";
        return out << '"' << *text << '"';
    }

private:
    static constexpr std::size_t kLocalMost = 14;
    static constexpr std::size_t kLocalLength = 14; // raw[14]: the length of a local text
    static constexpr std::size_t kState = 15;       // raw[15]: one of the states below
    static constexpr unsigned char kNone = 0;
    static constexpr unsigned char kLocal = 1;
    static constexpr unsigned char kHeap = 2;
    static_assert(sizeof(char*) + sizeof(std::uint32_t) <= kLocalLength,
                  "a heap text's pointer and length lie before the local length");

    char* HeapText() const
    {
        char* text;
        std::memcpy(&text, raw, sizeof text);
        return text;
    }
    std::size_t HeapLength() const
    {
        std::uint32_t length;
        std::memcpy(&length, raw + sizeof(char*), sizeof length);
        return length;
    }
    // Takes a text that may lie in this object's own storage.
    void Assign(std::string_view text)
    {
        if (has_value() && text.data() == (**this).data())
            return;
        reset();
        Set(text);
    }
    // Only on an object without a text.
    void Set(std::string_view text)
    {
        if (text.size() <= kLocalMost) {
            if (!text.empty())
                std::memcpy(raw, text.data(), text.size());
            raw[kLocalLength] = static_cast<unsigned char>(text.size());
            raw[kState] = kLocal;
            return;
        }
        char* heap = new char[text.size()];
        std::memcpy(heap, text.data(), text.size());
        auto length = static_cast<std::uint32_t>(text.size());
        std::memcpy(raw, &heap, sizeof heap);
        std::memcpy(raw + sizeof heap, &length, sizeof length);
        raw[kState] = kHeap;
    }

    alignas(8) unsigned char raw[16] {};
};

// A list that most records leave empty, as one pointer: the elements live on the heap
// once there is one. Reads like a std::vector and converts to one for reading.
template <typename T>
class SideList {
public:
    SideList() = default;

    bool empty() const { return !items || items->empty(); }
    std::size_t size() const { return items ? items->size() : 0; }
    T* begin() { return items ? items->data() : nullptr; }
    T* end() { return items ? items->data() + items->size() : nullptr; }
    const T* begin() const { return items ? items->data() : nullptr; }
    const T* end() const { return items ? items->data() + items->size() : nullptr; }
    T& operator[](std::size_t i) { return (*items)[i]; }
    const T& operator[](std::size_t i) const { return (*items)[i]; }
    T& front() { return items->front(); }
    const T& front() const { return items->front(); }
    T& back() { return items->back(); }
    const T& back() const { return items->back(); }
    void clear() { items.reset(); }

    template <typename... Arguments>
    T& emplace_back(Arguments&&... arguments)
    {
        if (!items)
            items = std::make_unique<std::vector<T>>();
        return items->emplace_back(std::forward<Arguments>(arguments)...);
    }
    void push_back(T item) { emplace_back(std::move(item)); }

    operator const std::vector<T>&() const
    {
        static const std::vector<T> none;
        return items ? *items : none;
    }

private:
    std::unique_ptr<std::vector<T>> items;
};

// A record's list of other records (a person's unions, a union's children): most hold
// one or two, which lie in the list itself; a longer list moves to the heap. Reads like
// a std::vector of pointers, with plain pointers as iterators. Its elements are
// pointers, so copying them needs no care.
template <typename T, std::size_t kLocal>
class RecordList {
    static_assert(std::is_pointer_v<T>);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    RecordList() = default;
    RecordList(std::initializer_list<T> items) { *this = items; }
    RecordList(const RecordList& other) { *this = other; }
    RecordList& operator=(const RecordList& other)
    {
        if (this != &other)
            Assign(other.begin(), other.end());
        return *this;
    }
    RecordList& operator=(std::initializer_list<T> items)
    {
        Assign(items.begin(), items.end());
        return *this;
    }
    ~RecordList()
    {
        if (OnHeap())
            delete[] storage.heap;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* data() { return OnHeap() ? storage.heap : storage.local; }
    const T* data() const { return OnHeap() ? storage.heap : storage.local; }
    T* begin() { return data(); }
    T* end() { return data() + count; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + count; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[count - 1]; }
    const T& back() const { return data()[count - 1]; }

    void push_back(T item)
    {
        if (count == capacity)
            Grow(capacity * 2);
        data()[count++] = item;
    }
    void pop_back() { --count; }
    void clear() { count = 0; }

    friend bool operator==(const RecordList& a, const RecordList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const RecordList& a, const std::vector<T>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool OnHeap() const { return capacity > kLocal; }
    void Grow(std::size_t wanted)
    {
        T* larger = new T[wanted];
        std::copy(begin(), end(), larger);
        if (OnHeap())
            delete[] storage.heap;
        storage.heap = larger;
        capacity = static_cast<std::uint32_t>(wanted);
    }
    void Assign(const T* from, const T* to)
    {
        auto wanted = static_cast<std::size_t>(to - from);
        count = 0;
        if (wanted > capacity)
            Grow(wanted);
        std::copy(from, to, data());
        count = static_cast<std::uint32_t>(wanted);
    }

    union Storage {
        T local[kLocal];
        T* heap;
    } storage {};
    std::uint32_t count = 0;
    std::uint32_t capacity = kLocal;
};

class PictureRef;
// A person's pictures, or a union's.
using PictureList = SideList<std::unique_ptr<PictureRef>>;

} // namespace quorvell
