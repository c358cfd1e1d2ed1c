#include "support/machine_code_macro.h"

#include <string>

#include "link/byte_order.h"
#include "link/protocol.h"

const std::vector<std::uint32_t> kSleepThenReturn42 = {
    0x24020004,  // addiu $v0, $zero, 4     the sleep service
    0x2404012C,  // addiu $a0, $zero, 300   milliseconds
    0x0000000C,  // syscall
    0x2402002A,  // addiu $v0, $zero, 42
    0x03E00008,  // jr    $ra
    0x00000000,  // nop
};

const std::vector<std::uint32_t> kCountInThreesEveryTenthOfASecond = {
    0x24100000,  //       addiu $s0, $zero, 0
    0x26100003,  // next: addiu $s0, $s0, 3
    0x24020001,  //       addiu $v0, $zero, 1     the debug register service
    0x24040000,  //       addiu $a0, $zero, 0     register 0
    0x02002821,  //       addu  $a1, $s0, $zero
    0x0000000C,  //       syscall
    0x24020004,  //       addiu $v0, $zero, 4     the sleep service
    0x24040064,  //       addiu $a0, $zero, 100   milliseconds
    0x0000000C,  //       syscall
    0x1000FFF7,  //       b     next
    0x00000000,  //       nop
};

std::vector<std::uint16_t> MachineCodeImage(const std::vector<std::uint32_t>& instructions, bool signature) {
    std::vector<std::uint16_t> words;
    for (const std::uint32_t instruction : instructions) {
        words.push_back(static_cast<std::uint16_t>(instruction));
        words.push_back(static_cast<std::uint16_t>(instruction >> 16));
    }
    std::string tail = signature ? std::string(CMacroSignature) : std::string("ZARVO-MACRO....");
    tail += '\xFF';
    for (std::size_t k = 0; k + 1 < tail.size(); k += 2)
        words.push_back(GetU16(reinterpret_cast<const std::uint8_t*>(&tail[k])));
    return words;
}
