#pragma once
// A long-lived child process spoken to in lines: commands go to its
// standard input, answers come from its standard output, and its standard
// error goes to a log file whose last line explains a failure. The speech
// engines that run outside this process (Festival, the Piper voices) each
// run as one of these per worker thread.

#include <filesystem>
#include <string>
#include <vector>

namespace cb {

class LineProcess {
public:
    // Nothing starts until the first send().
    LineProcess(std::vector<std::string> argv, std::filesystem::path log, std::string name);
    ~LineProcess();  // closes its input and waits a little, then kills it
    LineProcess(const LineProcess&) = delete;
    LineProcess& operator=(const LineProcess&) = delete;

    // Writes the text and a newline; starts the process on first use.
    void send(const std::string& text);
    // The next line of output, without its newline. Throws when the process
    // ends or says nothing within `seconds`.
    std::string readLine(int seconds);
    // " (NAME said: LAST LINE OF THE LOG)", or "" when the log is empty.
    std::string errorTail() const;

private:
    void start();

    std::vector<std::string> argv_;
    std::filesystem::path log_;
    std::string name_;
    int pid_ = -1, in_ = -1, out_ = -1;
    std::string pending_;  // output read past the last line
};

}  // namespace cb
