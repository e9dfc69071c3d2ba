// Build-time tool: compresses one file with Brotli at the highest quality.
//   sorvel_brotli_pack <input> <output>
#include <brotli/encode.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage; 1 means that reading or compressing failed, so a build step
    // can tell them apart.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <input> <output>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
    // Brotli gives a bound of 0 when it does not fit in size_t; the 16 bytes then keep the buffer
    // from being empty.
    std::vector<unsigned char> out(size ? size : 16);
    // `size` goes in as the buffer's capacity and comes back as the compressed length, which is
    // why the write below uses it and not out.size().
    size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, data.size(), data.data(),
                               &size, out.data())) {
        std::fprintf(stderr, "compressing %s failed\n", argv[1]);
        return 1;
    }
    std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(size));
    return o ? 0 : 1;
}
