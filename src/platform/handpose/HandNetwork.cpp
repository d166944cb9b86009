#include "platform/handpose/HandNetwork.h"

#include "platform/handpose/TfliteGraphCheck.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above any hand model (the largest is under 6 MB).
constexpr off_t maxModelBytes = 256 * 1024 * 1024;

// The bytes of the plain file at `path` (a link to one counts); absent with
// the reason otherwise. A FIFO, device or folder in its place is refused
// without waiting on it.
std::optional<std::vector<uint8_t>> readModel(const std::string &path, std::string &reason)
{
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = "the file is missing";
        return std::nullopt;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxModelBytes) {
        ::close(fd);
        reason = "the file is not a plain file of a model's size";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size_t(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    ::close(fd);
    // A file cut short meanwhile reads as what it holds; the parser judges it.
    bytes.resize(done);
    return bytes;
}

} // namespace

std::unique_ptr<HandNetwork> HandNetwork::load(const std::string &path, Engine engine, int threads,
                                               std::string *error)
{
    std::string reason;
    const std::optional<std::vector<uint8_t>> bytes = readModel(path, reason);
    if (!bytes) {
        if (error)
            *error = reason;
        return nullptr;
    }
    const std::optional<TfliteModel> model = TfliteModel::parse(*bytes, error);
    return model ? build(*model, engine, threads, error) : nullptr;
}

std::unique_ptr<HandNetwork> HandNetwork::build(const TfliteModel &model, Engine engine, int threads,
                                                std::string *error)
{
    // An engine trusts the shapes it is given: a graph that contradicts
    // itself is refused before any engine sees it.
    if (const std::optional<std::string> problem = TfliteGraphCheck::problem(model)) {
        if (error)
            *error = "the model's graph is damaged: " + *problem;
        return nullptr;
    }
    std::unique_ptr<HandNetwork> net = engine(model, threads, error);
    if (!net)
        return nullptr;

    // A trial run on a blank image: shapes that contradict each other fail
    // here, once, rather than on every frame.
    const std::vector<std::vector<float>> outputs =
        net->run(std::vector<float>(size_t(net->inputHeight()) * net->inputWidth() * 3, 0.0f));
    bool fits = outputs.size() == model.outputs.size();
    for (size_t i = 0; fits && i < outputs.size(); ++i) {
        size_t declared = 1;
        for (int d : model.tensors[size_t(model.outputs[i])].shape)
            declared *= size_t(d);
        fits = outputs[i].size() == declared;
    }
    if (!fits) {
        if (error)
            *error = "the network's outputs do not have the shapes the model declares";
        return nullptr;
    }
    return net;
}
