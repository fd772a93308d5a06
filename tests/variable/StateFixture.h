// Shared by the game-state tests: building expected archive bytes by hand, and the stores made
// and deleted around each test as the engine's start-up and shutdown do.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "tips/TipsManager.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace state_test {

// Little-endian bytes in the archive layout, written independently of platform::Archive.
class Bytes {
public:
    Bytes& I32(std::int32_t v) { return Put(static_cast<std::uint32_t>(v), 4); }
    Bytes& U32(std::uint32_t v) { return Put(v, 4); }
    Bytes& U8(std::uint8_t v) { return Put(v, 1); }
    Bytes& F64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        return Put(bits, 8);
    }
    // Short strings only: a one-byte length prefix.
    Bytes& Str(const std::string& s) {
        EXPECT_LT(s.size(), 255u);
        b_.push_back(static_cast<std::uint8_t>(s.size()));
        b_.insert(b_.end(), s.begin(), s.end());
        return *this;
    }
    const std::vector<std::uint8_t>& Get() const { return b_; }

private:
    Bytes& Put(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<std::uint8_t> b_;
};

// Stores a record through its Serialize and returns the bytes.
template <class T>
std::vector<std::uint8_t> Store(T& record) {
    platform::Archive ar;
    record.Serialize(ar);
    return ar.TakeBytes();
}

// Loads bytes into a record through its Serialize.
template <class T>
void Load(T& record, const std::vector<std::uint8_t>& bytes) {
    platform::Archive ar(bytes);
    record.Serialize(ar);
}

// Every proper prefix of a valid record must fail to load and leave the record's stored form as
// it was.
template <class T>
void ExpectEveryTruncationRejected(T& record, const std::vector<std::uint8_t>& valid) {
    std::vector<std::uint8_t> before = Store(record);
    for (std::size_t n = 0; n < valid.size(); ++n) {
        std::vector<std::uint8_t> cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
        platform::Archive ar(cut);
        EXPECT_ANY_THROW(record.Serialize(ar)) << "prefix of " << n << " bytes";
        EXPECT_EQ(Store(record), before) << "prefix of " << n << " bytes changed the record";
    }
}

// The two variable stores, made as start-up makes them (system store first, each registered).
class StoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The glossary's ids, handed over as the composition root hands them.
        Variable::SystemVariableManager::SetGlossaryIds(Tips::TipsManager::Ids());
        sys = std::make_unique<Variable::SystemVariableManager>();
        sys->ResetSystemVariables();
        vars = std::make_unique<Variable::VariableManager>();
        vars->InitVariables();
    }
    void TearDown() override {
        vars.reset();
        sys.reset();
    }
    std::unique_ptr<Variable::SystemVariableManager> sys;
    std::unique_ptr<Variable::VariableManager> vars;
};

}  // namespace state_test
