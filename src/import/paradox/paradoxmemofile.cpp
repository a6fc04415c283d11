/*
 * Reads memo text from a whole .MB file held in memory. The constructor accepts only a non-empty
 * multiple of 4096 bytes whose first byte marks a header block. memo() splits a record's pointer
 * into a block offset and a slot index, and chooses the single-block or sub-allocated reader by
 * the block's type byte. Each reader returns empty when a stored length, modification number or
 * bound disagrees, and memo() turns that into a ParseError.
 */
#include "import/paradox/paradoxmemofile.h"

#include "base/errors.h"
#include "import/paradox/paradoxbytes.h"

namespace dravin {
namespace {

using paradox::byteAt;
using paradox::longWord;
using paradox::word;

constexpr std::size_t kBlockSize = 4096;
constexpr unsigned kHeaderBlock = 0;
constexpr unsigned kSingleBlock = 2;
constexpr unsigned kSubAllocatedBlock = 3;
// A single block: type, block count, length, modification number, then the memo.
constexpr std::size_t kSingleHeader = 9;
// A sub-allocated block: 12 header bytes, then 64 entries of 5 bytes (start and length
// in 16-byte units, modification number, length modulo 16).
constexpr std::size_t kEntryTable = 12;
constexpr std::size_t kEntrySize = 5;
constexpr unsigned kEntries = 64;

}  // namespace

ParadoxMemoFile::ParadoxMemoFile(std::string bytes, std::string fileName)
    : mBytes(std::move(bytes)), mFileName(std::move(fileName)) {
    if (mBytes.size() < kBlockSize || mBytes.size() % kBlockSize != 0 ||
        byteAt(mBytes, 0) != kHeaderBlock) {
        throw ParseError("Το αρχείο σημειώσεων " + mFileName +
                         " είναι κατεστραμμένο ή κομμένο, οπότε δεν μετατράπηκε τίποτα.");
    }
}

std::string ParadoxMemoFile::memo(std::uint32_t pointer, std::uint32_t length,
                                  std::uint16_t modNumber, std::string_view fieldName) const {
    // The low byte is the slot: pointer 0x00003003 gives offset 0x3000 and index 3, and 0x000020ff
    // gives offset 0x2000 with index 0xff, the mark a single block needs.
    const std::size_t offset = pointer & 0xffffff00u;
    const unsigned index = pointer & 0xffu;
    std::string text;
    if (offset != 0 && offset % kBlockSize == 0 && offset + kBlockSize <= mBytes.size()) {
        const unsigned type = byteAt(mBytes, offset);
        if (type == kSingleBlock && index == 0xff) {
            text = singleBlockMemo(offset, length, modNumber);
        } else if (type == kSubAllocatedBlock && index < kEntries) {
            text = subAllocatedMemo(offset, index, length, modNumber);
        }
    }
    // An empty text stands for no valid memo, so a length of 0 is refused as well.
    if (text.size() != length || length == 0) {
        throw ParseError("Το αρχείο σημειώσεων " + mFileName +
                         " δεν ταιριάζει με τον πίνακά του: " + "λείπει το κείμενο του πεδίου " +
                         std::string(fieldName) + ", οπότε δεν μετατράπηκε τίποτα.");
    }
    return text;
}

std::string ParadoxMemoFile::singleBlockMemo(std::size_t block, std::uint32_t length,
                                             std::uint16_t modNumber) const {
    const std::size_t blocks = word(mBytes, block + 1);
    const std::size_t end = block + blocks * kBlockSize;
    // blocks counts the 4096-byte blocks the memo spans, and the memo must fit after the 9 header
    // bytes, e.g. length 5000 needs two blocks since 9 + 5000 > 4096.
    if (blocks == 0 || end > mBytes.size() || longWord(mBytes, block + 3) != length ||
        word(mBytes, block + 7) != modNumber || kSingleHeader + length > blocks * kBlockSize) {
        return {};
    }
    return mBytes.substr(block + kSingleHeader, length);
}

std::string ParadoxMemoFile::subAllocatedMemo(std::size_t block, unsigned index,
                                              std::uint32_t length, std::uint16_t modNumber) const {
    const std::size_t entry = block + kEntryTable + index * kEntrySize;
    const std::size_t start = byteAt(mBytes, entry) * 16u;
    const std::size_t units = byteAt(mBytes, entry + 1);
    // units counts 16-byte units with the last one partial, e.g. units 3 and a last byte of 5 give
    // 2 * 16 + 5 = 37 bytes.
    const std::size_t stored = units == 0 ? 0 : (units - 1) * 16 + byteAt(mBytes, entry + 4);
    if (units == 0 || stored != length || word(mBytes, entry + 2) != modNumber ||
        start < kEntryTable + kEntries * kEntrySize || start + length > kBlockSize) {
        return {};
    }
    return mBytes.substr(block + start, length);
}

}  // namespace dravin
