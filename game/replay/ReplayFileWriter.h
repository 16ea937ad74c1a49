// Writes the replay files away from the frame: each write (a temporary file, flushed, renamed
// over the old one, the folder flushed) waits on the disk, which a frame must not. A worker
// thread takes the writes in order; a file asked for again before its last write was made is
// written once, with the newest bytes. Where there is no thread to start (the browser's page),
// each write is made at once, as the save file's is.
//
// Threads: Write is called on the game's thread; the worker only writes files and reports a
// failure on stderr. What crosses is the queue, under its mutex. The destructor waits for every
// write asked for.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace snowlark {

class ReplayFileWriter {
 public:
  ReplayFileWriter();
  ~ReplayFileWriter();
  ReplayFileWriter(const ReplayFileWriter&) = delete;
  ReplayFileWriter& operator=(const ReplayFileWriter&) = delete;

  // Replaces `path` with `bytes` atomically (engine::Files::Replace), soon. A failure is said on
  // stderr; the file is then as it was.
  void Write(std::string path, std::string bytes);
  // Waits until every write asked for so far has been made.
  void Flush();
  bool InBackground() const { return _thread.joinable(); }

 private:
  struct Job {
    std::string path;
    std::string bytes;
  };
  void Work();
  static void WriteNow(const Job& job);

  std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<Job> _jobs;
  bool _busy = false;  // the worker is writing a job it has taken
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace snowlark
