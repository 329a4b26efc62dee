/*
 * Reads the kernel's text tables under /proc anew on each call and keeps no state. SocketDrops
 * adds up the drops of sockets by local port alone, over IPv4 and IPv6, whatever address they are
 * bound to; MachineRcvbufErrors picks one counter by its name. A file that can't be opened yields
 * no lines and so counts as zero.
 */
#include "server/SocketDrops.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bf {

uint64_t SocketDrops(const std::set<uint16_t>& ports) {
    uint64_t drops = 0;
    for (const char* path : {"/proc/net/udp", "/proc/net/udp6"}) {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line); // the header
        while (std::getline(in, line)) {
            // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops
            std::istringstream fields(line);
            std::vector<std::string> f;
            for (std::string s; fields >> s;)
                f.push_back(s);
            if (f.size() < 13)
                continue;
            size_t colon = f[1].rfind(':');
            if (colon == std::string::npos)
                continue;
            // The port is hexadecimal: 0100007F:1F90 gives 8080.
            auto port = static_cast<uint16_t>(std::stoul(f[1].substr(colon + 1), nullptr, 16));
            if (ports.count(port))
                drops += std::stoull(f[12]);
        }
    }
    return drops;
}

uint64_t MachineRcvbufErrors() {
    std::ifstream in("/proc/net/snmp");
    std::string names, values;
    while (std::getline(in, names) && std::getline(in, values)) {
        // Lines come in pairs, names then values, matched by position; the colon keeps the UdpLite
        // lines out.
        if (names.rfind("Udp:", 0) != 0)
            continue;
        std::istringstream n(names), v(values);
        for (std::string name, value; n >> name && v >> value;)
            if (name == "RcvbufErrors")
                return std::stoull(value);
    }
    return 0;
}

} // namespace bf
