#include "platform/Socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

using namespace zt::platform;
using namespace std::chrono_literals;

namespace {

const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

struct Listener {
  TcpSocket socket;
  uint16_t uiPort = 0;

  Listener() {
    int nError = 0;
    socket = TcpSocket::Open(&nError);
    EXPECT_EQ(nError, 0);
    EXPECT_EQ(socket.Bind(kLoopback, 0), 0);
    EXPECT_EQ(socket.GetLocalPort(&uiPort), 0);
    EXPECT_NE(uiPort, 0);
    EXPECT_EQ(socket.Listen(), 0);
  }

  TcpSocket AcceptOne() {
    uint32_t uiAddr = 0;
    uint16_t uiPeerPort = 0;
    int nError = 0;
    TcpSocket peer = socket.Accept(&uiAddr, &uiPeerPort, &nError);
    EXPECT_EQ(nError, 0);
    EXPECT_EQ(uiAddr, kLoopback);
    EXPECT_NE(uiPeerPort, 0);
    return peer;
  }
};

// A connected pair: the client non-blocking (as links use it), the accepted end blocking.
struct Pair {
  Listener listener;
  TcpSocket client;
  TcpSocket server;

  Pair() {
    int nError = 0;
    client = ConnectTcp(kLoopback, listener.uiPort, 5s, &nError);
    EXPECT_EQ(nError, 0);
    server = listener.AcceptOne();
  }
};

}  // namespace

TEST(Socket, BytesCrossAConnectedPairAndAnEmptySocketWouldBlock) {
  Pair pair;
  char szBuffer[16] = {};
  EXPECT_EQ(pair.client.Receive(szBuffer, sizeof(szBuffer)).eStatus, SocketIo::Status::WouldBlock);

  SocketIo io = pair.client.Send("hello", 5);
  ASSERT_EQ(io.eStatus, SocketIo::Status::Done);
  EXPECT_EQ(io.nBytes, 5u);
  io = pair.server.Receive(szBuffer, sizeof(szBuffer));
  ASSERT_EQ(io.eStatus, SocketIo::Status::Done);
  EXPECT_EQ(std::string(szBuffer, io.nBytes), "hello");

  ASSERT_EQ(pair.server.Send("back", 4).eStatus, SocketIo::Status::Done);
  PollEntry entry{pair.client.Fd(), true, false};
  int nError = 0;
  ASSERT_EQ(Poll({&entry, 1}, 5s, &nError), 1);
  EXPECT_TRUE(entry.bReadable);
  io = pair.client.Receive(szBuffer, sizeof(szBuffer));
  ASSERT_EQ(io.eStatus, SocketIo::Status::Done);
  EXPECT_EQ(std::string(szBuffer, io.nBytes), "back");
}

TEST(Socket, APeerThatClosesIsReadableAndThenReportsClosed) {
  Pair pair;
  pair.server.Close();
  PollEntry entry{pair.client.Fd(), true, false};
  int nError = 0;
  ASSERT_EQ(Poll({&entry, 1}, 5s, &nError), 1);
  EXPECT_TRUE(entry.bReadable);
  char c = 0;
  EXPECT_EQ(pair.client.Receive(&c, 1).eStatus, SocketIo::Status::Closed);
}

TEST(Socket, SendingToAResetPeerFailsWithoutKillingTheProcess) {
  Pair pair;
  // Closing with a zero linger time resets the link instead of ending it gracefully.
  const linger zeroLinger{1, 0};
  ASSERT_EQ(::setsockopt(pair.server.Fd(), SOL_SOCKET, SO_LINGER, &zeroLinger, sizeof(zeroLinger)), 0);
  pair.server.Close();
  const std::string strChunk(4096, 'x');
  SocketIo io;
  // The first sends may still be taken before the reset arrives; SIGPIPE would end the test here.
  for (int i = 0; i < 1000; ++i) {
    io = pair.client.Send(strChunk.data(), strChunk.size());
    if (io.eStatus == SocketIo::Status::Failed) break;
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(io.eStatus, SocketIo::Status::Failed);
  EXPECT_TRUE(io.nError == EPIPE || io.nError == ECONNRESET) << io.nError;
}

TEST(Socket, ConnectingToAClosedPortIsRefused) {
  uint16_t uiPort = 0;
  {
    Listener gone;
    uiPort = gone.uiPort;
  }
  int nError = 0;
  TcpSocket socket = ConnectTcp(kLoopback, uiPort, 5s, &nError);
  EXPECT_FALSE(socket.IsValid());
  EXPECT_EQ(nError, ECONNREFUSED);
}

TEST(Socket, WaitsEndAtTheirTimeLimitAndAcceptWithNoneWaitingWouldBlock) {
  Listener listener;
  PollEntry entry{listener.socket.Fd(), true, false};
  int nError = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Poll({&entry, 1}, 2ms, &nError), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(entry.bReadable);

  ASSERT_EQ(listener.socket.SetNonBlocking(true), 0);
  uint32_t uiAddr = 0;
  uint16_t uiPort = 0;
  EXPECT_FALSE(listener.socket.Accept(&uiAddr, &uiPort, &nError).IsValid());
  EXPECT_TRUE(nError == EAGAIN || nError == EWOULDBLOCK);
}

TEST(Socket, AClosedDescriptorIsAnException) {
  int nError = 0;
  TcpSocket socket = TcpSocket::Open(&nError);
  const int nFd = socket.Fd();
  socket.Close();
  PollEntry entry{nFd, true, false};
  EXPECT_EQ(Poll({&entry, 1}, 0us, &nError), 1);
  EXPECT_TRUE(entry.bException);
}

TEST(Socket, DottedAddressesResolveAndFormatBothWays) {
  uint32_t uiAddr = 0;
  ASSERT_TRUE(ResolveIPv4("127.0.0.1", &uiAddr));
  EXPECT_EQ(uiAddr, kLoopback);
  EXPECT_EQ(FormatIPv4(htonl(0x0A000102)), "10.0.1.2");
  EXPECT_FALSE(ResolveIPv4("", &uiAddr));
}
