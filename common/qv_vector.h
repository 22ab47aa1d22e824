// qv_vector and qv_stack: the growable arrays that cross module boundaries.
//
// A vector allocates and frees only through its virtual operations, so PushBack compiled into
// any module is safe on a vector that another module owns. The slot order of the virtual
// operations is part of the plug-in contract.
#pragma once

#include <utility>

template <typename T>
class qv_vector {
public:
    qv_vector() = default;
    qv_vector(const qv_vector& other) { *this = other; }
    // Moving hands the array over; both vectors must belong to the same module.
    qv_vector(qv_vector&& other) noexcept { Swap(other); }
    qv_vector& operator=(qv_vector&& other) noexcept {
        Swap(other);
        return *this;
    }
    void Swap(qv_vector& other) noexcept {
        std::swap(Items, other.Items);
        std::swap(Count, other.Count);
        std::swap(Capacity, other.Capacity);
    }

    // Virtual operations, in slot order.
    virtual void Clear() {
        delete[] Items;
        Items = nullptr;
        Count = 0;
        Capacity = 0;
    }
    // Grows to max(wanted, Capacity + 16) unless wanted is less than Capacity. Elements are
    // moved into the new array; they belong to this vector's module, like the array.
    virtual void Reserve(int wanted) {
        if (wanted < Capacity) return;
        int grown = wanted > Capacity + 16 ? wanted : Capacity + 16;
        T* fresh = new T[grown];
        for (int i = 0; i < Count; ++i) fresh[i] = std::move(Items[i]);
        delete[] Items;
        Items = fresh;
        Capacity = grown;
    }
    virtual ~qv_vector() { delete[] Items; }

    void PushBack(const T& element) {
        Reserve(Count + 1);
        Items[Count] = element;
        ++Count;
    }

    qv_vector& operator=(const qv_vector& other) {
        if (this == &other) return *this;
        Clear();
        for (int i = 0; i < other.Count; ++i) PushBack(other.Items[i]);
        return *this;
    }

    T& operator[](int index) { return Items[index]; }
    const T& operator[](int index) const { return Items[index]; }
    T* begin() { return Items; }
    T* end() { return Items + Count; }
    const T* begin() const { return Items; }
    const T* end() const { return Items + Count; }
    int size() const { return Count; }
    bool empty() const { return Count == 0; }

    T* Items = nullptr;
    int Count = 0;
    int Capacity = 0;
};

// A qv_vector used as a first-in, first-out list. Items points at the first element not yet
// taken, Count counts only those, and Popped counts the elements taken from the front.
template <typename T>
class qv_stack : public qv_vector<T> {
public:
    qv_stack() = default;
    qv_stack(const qv_stack& other) : qv_vector<T>() { *this = other; }
    qv_stack& operator=(const qv_stack& other) {
        if (this == &other) return *this;
        Clear();
        for (int i = 0; i < other.Count; ++i) Append(other.Items[i]);
        return *this;
    }

    void Clear() override {
        Widen();
        qv_vector<T>::Clear();
    }
    // Counts wanted in the view, like PushBack does; the array keeps the taken elements too.
    void Reserve(int wanted) override {
        int taken = Popped;
        Widen();
        qv_vector<T>::Reserve(wanted + taken);
        Narrow(taken);
    }
    ~qv_stack() override { Widen(); }

    // Copies the front element out and narrows the view past it. The list must not be empty.
    T TakeFront() {
        T front = this->Items[0];
        Narrow(1);
        return front;
    }

    void Append(const T& element) { this->PushBack(element); }

    int Popped = 0;

private:
    void Widen() {
        this->Items -= Popped;
        this->Count += Popped;
        Popped = 0;
    }
    void Narrow(int count) {
        this->Items += count;
        this->Count -= count;
        Popped += count;
    }
};
