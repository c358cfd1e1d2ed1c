#include "sim_mem_specs.h"

#include "link/mem_specs_message.h"

std::vector<std::uint8_t> MemSpecsAnswer(const MemSpecsSettings& settings) {
    return EncodeMemSpecsReply({!settings.refuse, settings.programOrigin, settings.programLength, settings.dataOrigin,
                                settings.dataLength, settings.specVersion});
}

std::uint32_t* MemSpecsField(MemSpecsSettings& settings, const std::string& option) {
    if (option == "--program-origin") return &settings.programOrigin;
    if (option == "--program-length") return &settings.programLength;
    if (option == "--data-origin") return &settings.dataOrigin;
    if (option == "--data-length") return &settings.dataLength;
    if (option == "--spec-version") return &settings.specVersion;
    return nullptr;
}

std::string MemSpecsUsage() {
    return "  --program-origin N, --program-length N, --data-origin N, --data-length N\n"
           "                     memory windows of the Mem Specs reply (defaults\n"
           "                     0x9D014000, 0x6000, 0xA0010000, 0x2000)\n"
           "  --spec-version N   layout version of the Mem Specs reply (default 26)\n"
           "  --refuse-mem-specs answer Mem Specs with the refusal flag\n";
}
